/*
 * Reads and writes the program's small text files under the data root: the program settings as
 * "key=value" lines, the company details one per line, the export path in an ini file, the next
 * company number, and plain lists. Settings travel in two forms: NastaveniProgramu holds typed
 * values, and PoleNastaveni holds what a form shows. nactiNastaveni fills the form from the
 * current values and then overlays the file. ulozNastaveni checks the form into a copy, writes the
 * file, and only then replaces the settings. Each failure is shown as an error message. The
 * process-wide settings, company details and suffix are function-local statics, created on first
 * use.
 */
#include "nastaveni.h"

#include "codec.h"
#include "ini_file.h"
#include "message_hook.h"
#include "path_resolver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace brix {

namespace {

// Title of every error message this file shows.
const QString kChyba = QStringLiteral("Chyba");

void chyba(const QString& text) {
    showMessage(MessageKind::Error, kChyba, text);
}

// The booleans of the file: key as written, the value and the form's box.
struct BoolKey {
    const char* key;
    bool NastaveniProgramu::*value;
    bool PoleNastaveni::*box;
};

// Each boolean setting is listed once here. Through the member pointers, this table drives filling
// the form, reading the file, taking over the form and finding a key for radkyNastaveni.
const BoolKey kBoolKeys[] = {
    {"VARTISKUCTUNASTAV", &NastaveniProgramu::VARTISKUCTUNASTAV, &PoleNastaveni::VARTISKUCTUNASTAV},
    {"OkKontrolaSkladu", &NastaveniProgramu::OkKontrolaSkladu, &PoleNastaveni::OkKontrolaSkladu},
    {"ZahrMeny", &NastaveniProgramu::ZahrMeny, &PoleNastaveni::ZahrMeny},
    {"PoklZasuvka", &NastaveniProgramu::PoklZasuvka, &PoleNastaveni::PoklZasuvka},
    {"OkVyrSQL", &NastaveniProgramu::OkVyrSQL, &PoleNastaveni::OkVyrSQL},
    {"ZnTisk", &NastaveniProgramu::ZnTisk, &PoleNastaveni::ZnTisk},
    {"AutPrecislPol", &NastaveniProgramu::AutPrecislPol, &PoleNastaveni::AutPrecislPol},
    {"UzFaTiskObr", &NastaveniProgramu::UzFaTiskObr, &PoleNastaveni::UzFaTiskObr},
    {"MBCenaPol", &NastaveniProgramu::MBCenaPol, &PoleNastaveni::MBCenaPol},
    {"PRENOSUZIVATEL", &NastaveniProgramu::PRENOSUZIVATEL, &PoleNastaveni::PRENOSUZIVATEL},
};

struct TextKey {
    const char* key;
    QString NastaveniProgramu::*value;
    QString PoleNastaveni::*field;
};

// The text settings. They are handled the same way as the booleans, but each is written under its
// own line in radkyNastaveni.
const TextKey kTextKeys[] = {
    {"DLVar", &NastaveniProgramu::DLVar, &PoleNastaveni::DLVar},
    {"FaVVar", &NastaveniProgramu::FaVVar, &PoleNastaveni::FaVVar},
    {"PoklOVar", &NastaveniProgramu::PoklOVar, &PoleNastaveni::PoklOVar},
    {"DomaciMena", &NastaveniProgramu::DomaciMena, &PoleNastaveni::DomaciMena},
};

// The key read from the file is already uppercased, so the table key is uppercased too.
// "okkontrolaskladu" therefore matches "OkKontrolaSkladu".
bool keyIs(const QString& upperKey, const char* key) {
    return upperKey == QString::fromLatin1(key).toUpper();
}

std::optional<int> wholeNumber(QStringView text) {
    bool ok = false;
    // Blanks around the number are allowed and the base is fixed at 10: " 3 " gives 3, while "3a"
    // gives nullopt.
    int value = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

// A typed text as one line of a file: a line break would split it and shift what follows.
QString oneLine(QString text) {
    // For example, "a\r\nb" becomes "a  b", so the value stays on one line.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString money(Decimal value) {
    return value.toShortString(QLatin1Char(','));
}

// Reads the lines of a file of the system under the data root.
StavNacteni readLines(const QString& root, const char16_t* systemPath, QStringList* lines) {
    // A path that does not exist is reported as Chybi without a message; only a failed read shows
    // an error.
    ResolvedPath resolved = resolvePath(root, QStringView(systemPath));
    if (!resolved.exists) return StavNacteni::Chybi;
    QString error;
    if (!readTextLines(resolved.path, lines, &error)) {
        chyba(error);
        return StavNacteni::Necitelny;
    }
    return StavNacteni::Nacteno;
}

// Rewrites a file of the system under the data root, creating its directory when missing.
bool writeLines(const QString& root, const char16_t* systemPath, const QStringList& lines) {
    ResolvedPath resolved = resolvePath(root, QStringView(systemPath));
    // Writing needs only a path that resolves; the file itself may not exist yet.
    if (!resolved.ok()) {
        chyba(resolved.error);
        return false;
    }
    QString dir = QFileInfo(resolved.path).absolutePath();
    if (!QDir().mkpath(dir)) {
        chyba(QStringLiteral("Adresář %1 nelze vytvořit").arg(dir));
        return false;
    }
    QString error;
    if (!writeTextLines(resolved.path, lines, &error)) {
        chyba(error);
        return false;
    }
    return true;
}

} // namespace

std::optional<QVector<Decimal>> ctiSazbyDPH(QStringView text) {
    // Splits at a semicolon with optional blanks, at a comma followed by blanks, or at blanks
    // alone. A comma followed directly by a digit is not a split point, so "12,5" stays one piece.
    static const QRegularExpression oddelovac(QStringLiteral("\\s*;\\s*|,\\s+|\\s+"));
    QVector<Decimal> sazby;
    for (const QString& kus : text.toString().trimmed().split(oddelovac, Qt::SkipEmptyParts)) {
        const auto s = Decimal::parse(kus);
        // A single piece that fails to parse or lies outside 0 to 100 refuses the whole list.
        if (!s || *s < Decimal(0) || *s > Decimal(100)) return std::nullopt;
        // Duplicates are dropped and the first order is kept: "21; 15 21" gives 21, 15.
        if (!sazby.contains(*s)) sazby.push_back(*s);
    }
    if (sazby.isEmpty()) return std::nullopt;
    return sazby;
}

QString textSazebDPH(const QVector<Decimal>& sazby) {
    QStringList texty;
    for (Decimal s : sazby)
        texty << s.toShortString(QLatin1Char(','));
    // Joined with ", ", which ctiSazbyDPH splits again when the text is read back.
    return texty.join(QStringLiteral(", "));
}

bool NastaveniProgramu::hledaniDleCislaVyrobku() const {
    // Case-insensitive, because nactiRadkyNastaveni stores the value uppercased.
    return HlKlicVyr.compare(QLatin1String("CIS_VYR"), Qt::CaseInsensitive) == 0;
}

PoleNastaveni poleNastaveni(const NastaveniProgramu& n) {
    PoleNastaveni p;
    p.cislaVyrobku = n.hledaniDleCislaVyrobku();
    for (const BoolKey& b : kBoolKeys)
        p.*b.box = n.*b.value;
    for (const TextKey& t : kTextKeys)
        p.*t.field = n.*t.value;
    p.ZaokrCen = money(n.ZaokrCen);
    p.Zaokr_SklKar = money(n.Zaokr_SklKar);
    p.FAV_POCET_TISKU = QString::number(n.FAV_POCET_TISKU);
    p.DL_POCET_TISKU = QString::number(n.DL_POCET_TISKU);
    p.Tiskarna = n.Tiskarna;
    p.SazbyDPH = textSazebDPH(n.SazbyDPH);
    return p;
}

void nactiRadkyNastaveni(const QStringList& radky, NastaveniProgramu& n, PoleNastaveni* pole) {
    // A scratch target used when the caller wants no form fields, so the loop can always write to
    // `p`.
    PoleNastaveni ignored;
    PoleNastaveni& p = pole ? *pole : ignored;
    // Lines are applied in order, so when a key repeats, the later line wins. Empty lines are
    // skipped silently.
    for (const QString& line : radky) {
        if (line.isEmpty()) continue;
        qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            chyba(QStringLiteral("Nastavení :") + line +
                  QStringLiteral(" nemá rovnítko, nebude použito"));
            continue;
        }
        const QString key = line.left(eq).toUpper();
        // The value is uppercased too, so text settings read from the file come back in capitals,
        // and "True" matches "TRUE".
        const QString value = line.mid(eq + 1).toUpper();
        auto invalid = [&] {
            chyba(QStringLiteral("Nastavení :") + line +
                  QStringLiteral(" nemá platnou hodnotu, nebude použito"));
        };

        if (key == QLatin1String("_HLKLICVYR")) {
            // At most 10 characters are kept.
            n.HlKlicVyr = value.left(10);
            p.cislaVyrobku = n.hledaniDleCislaVyrobku();
            continue;
        }
        bool done = false;
        for (const BoolKey& b : kBoolKeys) {
            if (!keyIs(key, b.key)) continue;
            // Any value other than TRUE turns the setting off.
            p.*b.box = value == QLatin1String("TRUE");
            n.*b.value = p.*b.box;
            done = true;
            break;
        }
        for (const TextKey& t : kTextKeys) {
            // Skipped once a boolean key has matched. Unlike the boolean loop, this loop does not
            // break.
            if (done || !keyIs(key, t.key)) continue;
            p.*t.field = value;
            n.*t.value = value;
            done = true;
        }
        if (done) continue;
        if (key == QLatin1String("ZAOKRCEN")) {
            p.ZaokrCen = value;
            auto step = Decimal::parse(value);
            // An unreadable step is not reported; it falls back to the raw value kScale / 10,
            // while the form keeps the typed text.
            n.ZaokrCen = step ? *step : Decimal::fromRaw(Decimal::kScale / 10);
        } else if (key == QLatin1String("ZAOKR_SKLKAR")) {
            p.Zaokr_SklKar = value;
            // Unlike ZaokrCen, an unreadable value is reported, and the previous step is kept.
            if (auto step = Decimal::parse(value))
                n.Zaokr_SklKar = *step;
            else
                invalid();
        } else if (key == QLatin1String("FAV_POCET_TISKU")) {
            p.FAV_POCET_TISKU = value;
            // An unreadable count becomes 1 without a message.
            n.FAV_POCET_TISKU = wholeNumber(value).value_or(1);
        } else if (key == QLatin1String("DL_POCET_TISKU")) {
            p.DL_POCET_TISKU = value;
            n.DL_POCET_TISKU = wholeNumber(value).value_or(1);
        } else if (key == QLatin1String("SAZBYDPH")) {
            // On refusal, both the rates and the form text keep their previous values.
            if (auto sazby = ctiSazbyDPH(value)) {
                n.SazbyDPH = *sazby;
                p.SazbyDPH = textSazebDPH(*sazby);
            } else {
                invalid();
            }
        } else if (key == QLatin1String("TISKARNA")) {
            if (auto index = wholeNumber(value)) {
                n.Tiskarna = *index;
                p.Tiskarna = *index;
            } else {
                invalid();
            }
        }
        // Any other key is not ours and is ignored.
    }
}

StavNacteni nactiNastaveni(const QString& datovyKoren, NastaveniProgramu& nastaveni,
                           PoleNastaveni* pole) {
    // The form is filled first, so a key missing from the file still shows its current value. A
    // missing or unreadable file leaves `nastaveni` untouched.
    if (pole) *pole = poleNastaveni(nastaveni);
    QStringList lines;
    StavNacteni stav = readLines(datovyKoren, kSouborNastaveni, &lines);
    if (stav == StavNacteni::Nacteno) nactiRadkyNastaveni(lines, nastaveni, pole);
    return stav;
}

bool prevezmiPoleNastaveni(const PoleNastaveni& pole, NastaveniProgramu& n) {
    auto notMoney = [](const QString& text) {
        chyba(QStringLiteral("„%1“ není platné číslo").arg(text));
    };
    // The two rounding steps are checked first; an invalid one stops the whole take-over.
    auto zaokrCen = Decimal::parse(pole.ZaokrCen);
    if (!zaokrCen) {
        notMoney(pole.ZaokrCen);
        return false;
    }
    auto zaokrSklKar = Decimal::parse(pole.Zaokr_SklKar);
    if (!zaokrSklKar) {
        notMoney(pole.Zaokr_SklKar);
        return false;
    }
    // An invalid count is reported but does not stop the take-over; it becomes 0.
    auto count = [](const QString& text) {
        if (auto v = wholeNumber(text)) return *v;
        chyba(QStringLiteral("„%1“ není platné celé číslo").arg(text));
        return 0;
    };
    // Works on a copy, so `n` changes only when every check has passed.
    NastaveniProgramu t = n;
    t.HlKlicVyr = pole.cislaVyrobku ? QStringLiteral("Cis_Vyr") : QStringLiteral("ObjCis");
    for (const BoolKey& b : kBoolKeys)
        t.*b.value = pole.*b.box;
    t.ZaokrCen = *zaokrCen;
    t.Zaokr_SklKar = *zaokrSklKar;
    for (const TextKey& k : kTextKeys)
        t.*k.value = pole.*k.field;
    // Overrides the plain copy made by the text loop: the currency code becomes one line, trimmed
    // and in capitals.
    t.DomaciMena = oneLine(pole.DomaciMena).trimmed().toUpper();
    t.FAV_POCET_TISKU = count(pole.FAV_POCET_TISKU);
    t.DL_POCET_TISKU = count(pole.DL_POCET_TISKU);
    t.Tiskarna = pole.Tiskarna;
    // An empty rate field keeps the previous rates copied from `n`; only a non-empty invalid text
    // stops the take-over.
    if (auto sazby = ctiSazbyDPH(pole.SazbyDPH)) {
        t.SazbyDPH = *sazby;
    } else if (!pole.SazbyDPH.trimmed().isEmpty()) {
        chyba(QStringLiteral("„%1“ nejsou platné sazby DPH").arg(pole.SazbyDPH));
        return false;
    }
    n = t;
    return true;
}

// The rounding steps and the rates come from the taken-over values, in normalized form. The counts
// and the text settings are written as typed.
QStringList radkyNastaveni(const PoleNastaveni& pole, const NastaveniProgramu& prevzate) {
    auto flag = [&](const char* key) {
        for (const BoolKey& b : kBoolKeys)
            if (qstrcmp(b.key, key) == 0)
                return QString::fromLatin1(key) +
                       (pole.*b.box ? QStringLiteral("=True") : QStringLiteral("=False"));
        // An unknown key gives an empty line, which nactiRadkyNastaveni skips.
        return QString();
    };
    return {
        QStringLiteral("_HlKlicVyr=") +
            (pole.cislaVyrobku ? QStringLiteral("Cis_Vyr") : QStringLiteral("ObjCis")),
        flag("VARTISKUCTUNASTAV"),
        flag("OkKontrolaSkladu"),
        flag("ZahrMeny"),
        flag("PoklZasuvka"),
        QStringLiteral("ZaokrCen=") + money(prevzate.ZaokrCen),
        QStringLiteral("Zaokr_SklKar=") + money(prevzate.Zaokr_SklKar),
        flag("OkVyrSQL"),
        flag("ZnTisk"),
        flag("AutPrecislPol"),
        flag("UzFaTiskObr"),
        flag("MBCenaPol"),
        QStringLiteral("DLVar=") + oneLine(pole.DLVar),
        QStringLiteral("FaVVar=") + oneLine(pole.FaVVar),
        QStringLiteral("FAV_POCET_TISKU=") + oneLine(pole.FAV_POCET_TISKU),
        QStringLiteral("DL_POCET_TISKU=") + oneLine(pole.DL_POCET_TISKU),
        QStringLiteral("PoklOVar=") + oneLine(pole.PoklOVar),
        QStringLiteral("Tiskarna=") + QString::number(pole.Tiskarna),
        flag("PRENOSUZIVATEL"),
        QStringLiteral("SazbyDPH=") + textSazebDPH(prevzate.SazbyDPH),
        QStringLiteral("DomaciMena=") + oneLine(pole.DomaciMena).trimmed().toUpper(),
    };
}

bool ulozNastaveni(const QString& datovyKoren, const PoleNastaveni& pole,
                   NastaveniProgramu& nastaveni) {
    // The settings are replaced only after both the check and the write succeed, so a failed save
    // leaves them as they were.
    NastaveniProgramu taken = nastaveni;
    if (!prevezmiPoleNastaveni(pole, taken)) return false;
    if (!writeLines(datovyKoren, kSouborNastaveni, radkyNastaveni(pole, taken))) return false;
    nastaveni = taken;
    return true;
}

QStringList UdajeFirmy::radky() const {
    // Twelve lines, in the same order as popisky.
    return {Nazev, ObchodniJmeno, Ulice, Mesto,   PSC, ICO,
            DIC,   Banka,         Ucet,  Telefon, Fax, CisloRegistrace};
}

UdajeFirmy UdajeFirmy::zRadku(const QStringList& radky) {
    UdajeFirmy u;
    QString* fields[kPocetRadku] = {&u.Nazev, &u.ObchodniJmeno, &u.Ulice, &u.Mesto,
                                    &u.PSC,   &u.ICO,           &u.DIC,   &u.Banka,
                                    &u.Ucet,  &u.Telefon,       &u.Fax,   &u.CisloRegistrace};
    // Lines missing from a short file leave their fields empty; lines beyond these are read by
    // position below.
    for (int i = 0; i < kPocetRadku && i < radky.size(); ++i)
        *fields[i] = radky[i];
    u.Email = radky.value(kPocetRadku);
    // The company counts as a VAT payer only when its line, trimmed, is "TRUE" in any case.
    u.PlatceDPH = radky.value(kPocetRadku + 1).trimmed().toUpper() == QLatin1String("TRUE");
    u.IBAN = radky.value(kPocetRadku + 2).trimmed();
    u.BIC = radky.value(kPocetRadku + 3).trimmed();
    return u;
}

QStringList UdajeFirmy::radkySouboru() const {
    // The twelve lines come first, then the e-mail, the VAT payer flag, the IBAN and the BIC, at
    // the positions zRadku reads.
    return radky() << Email << (PlatceDPH ? QStringLiteral("True") : QStringLiteral("False"))
                   << IBAN << BIC;
}

const QStringList& UdajeFirmy::popisky() {
    static const QStringList captions = {
        QStringLiteral("Název "), QStringLiteral("Obchodní jméno"),
        QStringLiteral("Ulice"),  QStringLiteral("Město"),
        QStringLiteral("PSČ"),    QStringLiteral("IČO"),
        QStringLiteral("DIČ"),    QStringLiteral("Banka"),
        QStringLiteral("Účet"),   QStringLiteral("Telefon"),
        QStringLiteral("Fax"),    QStringLiteral("Číslo registrace"),
    };
    return captions;
}

// A missing file resets the details to empty; an unreadable file leaves them unchanged.
StavNacteni nactiUdajeFirmy(const QString& datovyKoren, UdajeFirmy& udaje) {
    QStringList lines;
    StavNacteni stav = readLines(datovyKoren, kSouborUdajuFirmy, &lines);
    if (stav == StavNacteni::Chybi) udaje = UdajeFirmy();
    if (stav == StavNacteni::Nacteno) udaje = UdajeFirmy::zRadku(lines);
    return stav;
}

bool ulozUdajeFirmy(const QString& datovyKoren, const UdajeFirmy& udaje) {
    QStringList lines = udaje.radkySouboru();
    // Each value is kept on one line, so no line break can shift the positions zRadku reads.
    for (QString& line : lines)
        line = oneLine(line);
    return writeLines(datovyKoren, kSouborUdajuFirmy, lines);
}

void PriponaZnakovehoTisku::urci(bool znTisk) {
    // Only the first call has an effect; later calls keep the text that call left.
    if (urcena_) return;
    urcena_ = true;
    if (!znTisk) text_.clear();
}

NastaveniProgramu& nastaveniProgramu() {
    static NastaveniProgramu n;
    return n;
}

UdajeFirmy& udajeFirmy() {
    static UdajeFirmy u;
    return u;
}

PriponaZnakovehoTisku& priponaZnakovehoTisku() {
    static PriponaZnakovehoTisku p;
    return p;
}

QString nactiCestuExportuDL(const QString& datovyKoren) {
    // Used when the file is missing, and also passed to readIniValue as its default.
    const QString fallback = QStringLiteral("ExportDbf\\");
    ResolvedPath resolved = resolvePath(datovyKoren, QStringView(kSouborCestyExportuDL));
    if (!resolved.exists) return fallback;
    return readIniValue(resolved.path, u"SETUP", u"CESTA", fallback);
}

bool ulozCestuExportuDL(const QString& datovyKoren, const QString& cesta) {
    ResolvedPath resolved = resolvePath(datovyKoren, QStringView(kSouborCestyExportuDL));
    // Starts from the resolver's error, so a path that does not resolve reports that error.
    QString error = resolved.error;
    if (!resolved.ok() || !writeIniValue(resolved.path, u"SETUP", u"CESTA", cesta, &error)) {
        chyba(error);
        return false;
    }
    return true;
}

std::optional<int> nactiDalsiCisloFirmy(const QString& datovyKoren) {
    QStringList lines;
    // Only the first line is read. A missing, unreadable or empty file, or a first line that is
    // not a whole number, gives nullopt.
    if (readLines(datovyKoren, kSouborDalsiFirmy, &lines) != StavNacteni::Nacteno ||
        lines.isEmpty())
        return std::nullopt;
    return wholeNumber(lines.first());
}

bool ulozDalsiCisloFirmy(const QString& datovyKoren, int cislo) {
    return writeLines(datovyKoren, kSouborDalsiFirmy, {QString::number(cislo)});
}

QStringList nactiOblasti(const QString& datovyKoren) {
    return nactiSeznam(datovyKoren, kSouborOblasti);
}

bool ulozOblasti(const QString& datovyKoren, const QStringList& oblasti) {
    return ulozSeznam(datovyKoren, kSouborOblasti, oblasti);
}

QStringList nactiSeznam(const QString& datovyKoren, const char16_t* soubor) {
    QStringList lines;
    // The read status is ignored, so a missing or unreadable file gives an empty list.
    readLines(datovyKoren, soubor, &lines);
    return lines;
}

bool ulozSeznam(const QString& datovyKoren, const char16_t* soubor, const QStringList& radky) {
    return writeLines(datovyKoren, soubor, radky);
}

} // namespace brix
