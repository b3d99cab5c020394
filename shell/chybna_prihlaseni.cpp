/*
 * Counts wrong logins and refused password changes in an INI file under the data root, and works
 * out from that count and the time of the last failure how long the next attempt must wait. No
 * state is kept between calls: each method reads the file again through pocet(). chyba() raises
 * the count, stamps the time and appends a log line. uspesnePrihlaseni() sets the count back to
 * zero. The clock and the workstation's name come through replaceable static functions, so waits
 * can be checked without real time passing.
 */
#include "chybna_prihlaseni.h"

#include "codec.h"
#include "util/ini_file.h"
#include "util/path_resolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace brix {

namespace {

const QString kOddil = QStringLiteral("Prihlaseni");
const QString kPocet = QStringLiteral("Pocet");
const QString kPosledni = QStringLiteral("Posledni");
const QString kFormatCasu = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz");
constexpr int kNejdelsiCekani = 30;

QString cesta(const QString& koren, const char16_t* soubor) {
    return resolvedFilePath(koren, QString::fromUtf16(soubor));
}

} // namespace

// Worked numbers: a count of 3 gives 1<<0 = 1 s, 4 gives 2 s and 7 gives 16 s. A count of 8 gives
// 1<<5 = 32, which is cut to 30. Capping the exponent at 5 keeps the shift small however high the
// count grows.
int CekaniPoChybach(int pocet) {
    if (pocet < 3) return 0;
    // 1 s after the third failure, doubled after each further one.
    const int mocnina = std::min(pocet - 3, 5);
    return std::min(1 << mocnina, kNejdelsiCekani);
}

QString TextCekani(int sekundy) {
    return QStringLiteral("Příliš mnoho chybných pokusů. Další pokus je možný za %1 s.")
        .arg(sekundy);
}

std::function<QDateTime()>& ChybnaPrihlaseni::hodiny() {
    static std::function<QDateTime()> h = [] { return QDateTime::currentDateTime(); };
    return h;
}

std::function<QString()>& ChybnaPrihlaseni::pracoviste() {
    static std::function<QString()> p = [] { return QSysInfo::machineHostName(); };
    return p;
}

ChybnaPrihlaseni::ChybnaPrihlaseni(const QString& korenDat) : koren_(korenDat) {}

int ChybnaPrihlaseni::pocet() const {
    const QString p = cesta(koren_, kSouborStavuPrihlaseni);
    // A missing file or key reads as "0". Text that is not a number also gives 0 through toInt(),
    // and a negative value is raised to 0.
    return std::max(0, readIniValue(p, kOddil, kPocet, QStringLiteral("0")).toInt());
}

int ChybnaPrihlaseni::cekani() const {
    const int s = CekaniPoChybach(pocet());
    if (s == 0) return 0;
    const QString p = cesta(koren_, kSouborStavuPrihlaseni);
    const QDateTime posledni =
        QDateTime::fromString(readIniValue(p, kOddil, kPosledni, QString()), kFormatCasu);
    // A missing or unreadable time of the last failure makes the whole wait apply, not none.
    if (!posledni.isValid()) return s;
    // Example: a wait of 4 s with the last failure 1.5 s ago gives zbyva = 4000 - 1500 = 2500 ms,
    // which rounds up to 3 s.
    const qint64 zbyva = qint64(s) * 1000 - posledni.msecsTo(hodiny()());
    if (zbyva <= 0) return 0;
    // A clock set back counts as the whole wait, never longer.
    return int(std::min<qint64>((zbyva + 999) / 1000, s));
}

void ChybnaPrihlaseni::chyba(const QString& co) {
    const QDateTime ted = hodiny()();
    const QString stav = cesta(koren_, kSouborStavuPrihlaseni);
    // The new count is the stored one plus one. The time written next is the one cekani() measures
    // from.
    writeIniValue(stav, kOddil, kPocet, QString::number(pocet() + 1));
    writeIniValue(stav, kOddil, kPosledni, ted.toString(kFormatCasu));
    const QString log = cesta(koren_, kSouborLoguPrihlaseni);
    // An empty path means no log is kept; the count and time are already written by then.
    if (log.isEmpty()) return;
    QDir().mkpath(QFileInfo(log).path());
    QFile f(log);
    // A log that cannot be written does not stop the login; the count holds anyway.
    if (!f.open(QIODevice::Append)) return;
    // One line per failure: date and time, workstation, what happened, separated by ';' and ended
    // by CR LF, then passed through encode().
    f.write(encode(ted.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QLatin1Char(';') +
                   pracoviste()() + QLatin1Char(';') + co + QLatin1String("\r\n")));
}

void ChybnaPrihlaseni::chybnePrihlaseni() {
    chyba(QStringLiteral("Chybné přihlášení"));
}

void ChybnaPrihlaseni::odmitnutaZmenaHesla(const QString& zamestnanec) {
    chyba(QStringLiteral("Odmítnutá změna hesla (%1)").arg(zamestnanec.trimmed()));
}

void ChybnaPrihlaseni::uspesnePrihlaseni() {
    // When the count is already zero the file is left untouched. The old time of the last failure
    // can stay, because a count of 0 always gives a wait of 0.
    if (pocet() == 0) return;
    writeIniValue(cesta(koren_, kSouborStavuPrihlaseni), kOddil, kPocet, QStringLiteral("0"));
}

QString ChybnaPrihlaseni::cestaLogu() const {
    return cesta(koren_, kSouborLoguPrihlaseni);
}

QString ChybnaPrihlaseni::log() const {
    QFile f(cestaLogu());
    // A log that is missing or cannot be opened gives an empty text.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return decodeTextFile(f.readAll());
}

} // namespace brix
