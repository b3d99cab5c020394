/*
 * Helpers with no shared state beyond a byte table built on first use and the global random
 * generator. PocetDni sums months through PocetDniVMesici, and PlatneICO checks the eighth digit
 * against KontrolniCisliceICO. NazevPracovniTabulky tests each drawn name with the caller's
 * predicate or, without one, with the path resolver in the current directory.
 */
#include "text_utils.h"

#include "path_resolver.h"

#include <QDir>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace brix {

QString OrizniVpravo(QStringView text) {
    qsizetype n = text.size();
    // Scans back from the end and stops at the first character that is neither a blank nor NUL, so
    // inner blanks stay; an all-blank text gives the empty string.
    while (n > 0 && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QChar(0)))
        --n;
    return text.left(n).toString();
}

QString DoplnMezery(QStringView text, int width) {
    // Computed in qsizetype, so a text longer than width, or a negative width, gives a negative
    // count and so the empty string.
    qsizetype missing = qsizetype(width) - text.size();
    return missing > 0 ? QString(missing, QLatin1Char(' ')) : QString();
}

QByteArray PrevodDosTextu(QByteArrayView bytes) {
    // Built on the first call and kept; each byte maps to itself except the pairs listed below, so
    // the output always has the input's length.
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<unsigned char>(i);
        const unsigned char pairs[][2] = {
            {0x82, 0xE9}, {0x85, 0xF9}, {0x87, 0xE8}, {0x88, 0xEC}, {0x9F, 0xE8}, {0xA0, 0xE1},
            {0xA1, 0xED}, {0xA7, 0x9E}, {0xA9, 0xF8}, {0xAC, 0xC8}, {0xD8, 0xEC}, {0xE6, 0x8A},
            {0xE7, 0x9A}, {0xEC, 0xFD}, {0xFC, 0xF8}, {0xFD, 0xF8},
        };
        for (const auto& p : pairs)
            t[p[0]] = p[1];
        return t;
    }();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(bytes[i])]);
    return out;
}

int PocetDniVMesici(int rok, int mesic) {
    static constexpr int delky[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mesic < 1 || mesic > 12) return 0;
    int dni = delky[mesic - 1];
    if (mesic == 2 && rok % 4 == 0) ++dni;
    return dni;
}

int PocetDni(QDate zacatek, QDate konec) {
    if (!zacatek.isValid() || !konec.isValid()) return 0;
    // The end's day stands for the days of its own month, and the loop adds whole months from the
    // start's month up to the one before the end's. Example: 2023-11-15 to 2024-02-10 gives 10 +
    // 30 + 31 + 31 = 102.
    int dni = konec.day();
    if (konec.year() < zacatek.year()) return dni;
    int rok = zacatek.year(), mesic = zacatek.month();
    while (rok < konec.year() || (rok == konec.year() && mesic < konec.month())) {
        dni += PocetDniVMesici(rok, mesic);
        if (++mesic > 12) {
            mesic = 1;
            ++rok;
        }
    }
    return dni;
}

QString NazevPracovniTabulky(const std::function<bool(const QString&)>& obsazeno) {
    auto taken = [&](const QString& name) {
        if (obsazeno) return obsazeno(name);
        return resolvePath(QDir::currentPath(), name + QStringLiteral(".db")).exists;
    };
    for (int attempt = 0; attempt < 1000000; ++attempt) {
        double x = QRandomGenerator::global()->generateDouble();
        // generateDouble lies in [0, 1), so the rounded number runs from 1000000 to 2000000 and
        // always has seven digits.
        QString name = QString::number(std::llround(x * 1000000.0 + 1000000.0));
        if (!taken(name)) return name;
    }
    return QString();
}

int KontrolniCisliceICO(QStringView ico) {
    if (ico.size() < 7) return -1;
    int soucet = 0;
    for (int i = 0; i < 7; ++i) {
        if (ico[i] < u'0' || ico[i] > u'9') return -1;
        soucet += (ico[i].unicode() - u'0') * (8 - i);
    }
    // Example: 1234567 gives 8+14+18+20+20+18+14 = 112, remainder 2, check digit 11 - 2 = 9, so
    // "12345679" passes PlatneICO.
    const int zbytek = soucet % 11;
    return zbytek == 0 ? 1 : zbytek == 1 ? 0 : 11 - zbytek;
}

bool PlatneICO(QStringView ico) {
    if (ico.size() != 8 || ico[7] < u'0' || ico[7] > u'9') return false;
    const int kontrolni = KontrolniCisliceICO(ico);
    return kontrolni >= 0 && ico[7].unicode() - u'0' == kontrolni;
}

bool PlatnePSC(QStringView psc) {
    QString cislice = psc.toString();
    // A six-character code must have its blank at index 3, which is removed before the five-digit
    // check.
    if (cislice.size() == 6) {
        if (cislice[3] != u' ') return false;
        cislice.remove(3, 1);
    }
    if (cislice.size() != 5) return false;
    for (QChar c : cislice)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace brix
