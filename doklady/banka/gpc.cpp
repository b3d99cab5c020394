/*
 * Reads and writes the fixed-width statement records described in gpc.h. ctiGpc splits the bytes
 * into lines and decodes each one. It hands every 128-character record to Veta, whose checked
 * slicers throw Chyba at the first bad column, and ctiHlavicku or ctiPolozku turn the record into
 * a statement or an item. A statement stays open until the next "074" or the end of the file, when
 * kontrolaVypisu checks its sums. Every fault goes through one lambda that empties the result, and
 * zapisGpc lays the same columns out again with the padding helpers.
 */
#include "gpc.h"

#include "codec.h"

#include <optional>

namespace brix::banka {

namespace {

// The reader checks this length before slicing, so every slicer can index up to the last column of
// a record.
constexpr int kDelkaVety = 128;

// A fault of one line; the reader turns it into the message naming file and line.
struct Chyba {
    QString text;
};

// One record sliced by its columns: digits are checked and read in place, only the fields kept
// become texts of their own.
class Veta {
public:
    explicit Veta(QStringView text) : text_(text) {}

    QString text(int od, int delka) const { return text_.mid(od, delka).toString(); }

    // Rejects anything but ASCII 0 to 9, blanks included, so a field of spaces is a fault rather
    // than zero. Columns are 0-based here, and the message adds 1.
    QStringView cislice(int od, int delka, const char* pole) const {
        const QStringView t = text_.mid(od, delka);
        for (QChar c : t)
            if (c.unicode() < u'0' || c.unicode() > u'9')
                throw Chyba{QStringLiteral("pole %1 (sloupec %2) obsahuje jiný znak než číslici")
                                .arg(QLatin1String(pole))
                                .arg(od + 1)};
        return t;
    }

    qint64 cislo(int od, int delka, const char* pole) const {
        qint64 v = 0;
        for (QChar c : cislice(od, delka, pole))
            v = v * 10 + (c.unicode() - u'0');
        return v;
    }

    // The two-digit year 00–79 means 2000–2079 and 80–99 means 1980–1999. Example: "150325" gives
    // 150325, so rr 25 gives 2025, 150325/100%100 gives month 3 and 150325/10000 gives day 15.
    QDate datum(int od, const char* pole) const {
        const int ddmmrr = int(cislo(od, 6, pole));
        const int rr = ddmmrr % 100;
        const QDate d(rr < 80 ? 2000 + rr : 1900 + rr, ddmmrr / 100 % 100, ddmmrr / 10000);
        if (!d.isValid())
            throw Chyba{QStringLiteral("pole %1 (sloupec %2) není platné datum DDMMRR")
                            .arg(QLatin1String(pole))
                            .arg(od + 1)};
        return d;
    }

    // A balance: 14 digits then "+" or "-".
    qint64 zustatek(int od, const char* pole) const {
        const qint64 v = cislo(od, 14, pole);
        // The sign sits right after the 14 digits. Example: a balance at 45 has its sign at
        // 0-based 59, so the message reports od + 15 = 60.
        const QChar z = text_[od + 14];
        if (z == QLatin1Char('-')) return -v;
        if (z == QLatin1Char('+')) return v;
        throw Chyba{QStringLiteral("znaménko pole %1 (sloupec %2) není \"+\" ani \"-\"")
                        .arg(QLatin1String(pole))
                        .arg(od + 15)};
    }

    // A turnover: 14 digits then "0" (or "+") or "-".
    qint64 obrat(int od, const char* pole) const {
        const qint64 v = cislo(od, 14, pole);
        const QChar z = text_[od + 14];
        if (z == QLatin1Char('-')) return -v;
        // Unlike a balance, a turnover marks a positive value with "0"; "+" is accepted as well,
        // and zapisGpc writes "0".
        if (z == QLatin1Char('0') || z == QLatin1Char('+')) return v;
        throw Chyba{QStringLiteral("znaménko pole %1 (sloupec %2) není \"0\" ani \"-\"")
                        .arg(QLatin1String(pole))
                        .arg(od + 15)};
    }

private:
    QStringView text_;
};

QString vpravoBezMezer(const QString& t) {
    qsizetype n = t.size();
    while (n > 0 && t[n - 1].isSpace())
        --n;
    return n == t.size() ? t : t.left(n);
}

// The 0-based header columns are: account 3–18, name 19–38, old balance date 39–44, old balance
// 45–59, new balance 60–74, debit 75–89, credit 90–104, number 105–107 and date 108–113; the rest
// is not read.
VypisGpc ctiHlavicku(const Veta& v) {
    VypisGpc h;
    h.ucet = v.cislice(3, 16, "účet").toString();
    h.nazev = vpravoBezMezer(v.text(19, 20));
    h.datumStarehoZustatku = v.datum(39, "datum starého zůstatku");
    h.staryZustatek = v.zustatek(45, "starý zůstatek");
    h.novyZustatek = v.zustatek(60, "nový zůstatek");
    h.obratDebet = v.obrat(75, "obrat debet");
    h.obratKredit = v.obrat(90, "obrat kredit");
    h.cislo = int(v.cislo(105, 3, "číslo výpisu"));
    h.datum = v.datum(108, "datum výpisu");
    return h;
}

// An item of the statement `h`; its own account shares the header's text when it is the same.
PolozkaGpc ctiPolozku(const Veta& v, const VypisGpc& h) {
    PolozkaGpc p;
    const QStringView ucet = v.cislice(3, 16, "účet");
    p.ucet = ucet == h.ucet ? h.ucet : ucet.toString();
    p.predcisliProti = v.cislice(19, 6, "předčíslí protiúčtu").toString();
    p.cisloProti = v.cislice(25, 10, "protiúčet").toString();
    p.idTransakce = vpravoBezMezer(v.text(35, 13));
    p.castka = v.cislo(48, 12, "částka");
    p.kod = int(v.cislo(60, 1, "kód účtování"));
    if (p.kod != Debet && p.kod != Kredit && p.kod != StornoDebetu && p.kod != StornoKreditu)
        throw Chyba{QStringLiteral("kód účtování (sloupec 61) není 1, 2, 4 ani 5")};
    p.varSymbol = v.cislice(61, 10, "variabilní symbol").toString();
    // Columns 71–72 must be digits but are not kept; zapisGpc writes "00" there.
    v.cislice(71, 2, "kód banky");
    p.kodBanky = v.cislice(73, 4, "kód banky").toString();
    p.konstSymbol = v.cislice(77, 4, "konstantní symbol").toString();
    p.specSymbol = v.cislice(81, 10, "specifický symbol").toString();
    p.datumValuty = v.datum(91, "datum valuty");
    p.nazev = vpravoBezMezer(v.text(97, 20));
    // Column 117 must be a digit and 118–121 must be 0203, so only crown items import.
    v.cislice(117, 1, "měna");
    if (v.cislice(118, 4, "měna") != QLatin1String("0203"))
        throw Chyba{
            QStringLiteral("položka není v korunách (kód měny %1 místo 0203)").arg(v.text(118, 4))};
    p.datumZauctovani = v.datum(122, "datum zaúčtování");
    return p;
}

// The statement's sums against its header; a fault names the header's line.
std::optional<QString> kontrolaVypisu(const VypisGpc& h) {
    // Items add to the side their code names, and reversals count negative. Example: a credit of
    // 1000 and a credit reversal of 200 give kredit 800, which must equal the header's credit
    // turnover. Then the old balance 10000 plus 800 minus debit 300 must equal the new balance
    // 10500.
    qint64 debet = 0, kredit = 0;
    for (const PolozkaGpc& p : h.polozky)
        (p.prijem() ? kredit : debet) += p.castkaSeZnamenkem();
    if (debet != h.obratDebet)
        return QStringLiteral("obrat debet výpisu %1 nesouhlasí se součtem jeho položek (%2)")
            .arg(h.cislo)
            .arg(debet);
    if (kredit != h.obratKredit)
        return QStringLiteral("obrat kredit výpisu %1 nesouhlasí se součtem jeho položek (%2)")
            .arg(h.cislo)
            .arg(kredit);
    if (h.staryZustatek + h.obratKredit - h.obratDebet != h.novyZustatek)
        return QStringLiteral("starý zůstatek + kredit - debet výpisu %1 není nový zůstatek")
            .arg(h.cislo);
    return std::nullopt;
}

// Writes the magnitude only, zero-padded, and the caller appends the sign. Example: -1500 at width
// 14 gives "00000000001500".
QString cislo(qint64 v, int delka) {
    return QString::number(v < 0 ? -v : v).rightJustified(delka, QLatin1Char('0'), true);
}

QString datumGpc(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
}

// Pads with blanks on the right and cuts longer text, so a 25-character name keeps its first 20.
QString text(const QString& t, int delka) {
    return t.leftJustified(delka, QLatin1Char(' '), true);
}

QString cislice(const QString& t, int delka) {
    return t.rightJustified(delka, QLatin1Char('0'), true);
}

} // namespace

CteniGpc ctiGpc(const QByteArray& bytes, const QString& soubor) {
    CteniGpc out;
    // This is the statement still collecting items. It is taken right after each push_back, so it
    // is always the vector's last element.
    VypisGpc* otevreny = nullptr;
    int radek = 0;
    // Every fault passes through here and drops the statements read so far, so a caller never gets
    // part of a file.
    auto chyba = [&](int r, const QString& text) {
        out.vypisy.clear();
        out.radek = r;
        out.chyba = QStringLiteral("Soubor %1, řádek %2: %3").arg(soubor).arg(r).arg(text);
        return out;
    };
    auto uzavri = [&]() -> std::optional<QString> {
        if (!otevreny) return std::nullopt;
        return kontrolaVypisu(*otevreny);
    };
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        // A last line without a newline gets konec at the size, and pos then moves past the end
        // and ends the loop.
        qsizetype konec = bytes.indexOf('\n', pos);
        if (konec < 0) konec = bytes.size();
        QByteArrayView radekBytes(bytes.constData() + pos, konec - pos);
        pos = konec + 1;
        // Blank lines are counted too, so the line numbers in messages match the file.
        ++radek;
        if (radekBytes.endsWith('\r')) radekBytes.chop(1);
        // A DOS end-of-file mark and empty lines are no records.
        if (radekBytes.endsWith('\x1a')) radekBytes.chop(1);
        if (radekBytes.isEmpty()) continue;
        const QString t = decode(radekBytes);
        if (t.size() != kDelkaVety)
            return chyba(radek, QStringLiteral("věta má %1 znaků místo 128").arg(t.size()));
        const QString typ = t.left(3);
        try {
            if (typ == QLatin1String("074")) {
                // A new header first checks the previous statement.
                if (auto c = uzavri()) return chyba(otevreny->radek, *c);
                out.vypisy.push_back(ctiHlavicku(Veta(t)));
                otevreny = &out.vypisy.back();
                otevreny->radek = radek;
            } else if (typ == QLatin1String("075")) {
                if (!otevreny)
                    return chyba(radek,
                                 QStringLiteral("položka (075) před hlavičkou výpisu (074)"));
                PolozkaGpc p = ctiPolozku(Veta(t), *otevreny);
                if (p.ucet != otevreny->ucet)
                    return chyba(radek, QStringLiteral("položka patří k jinému účtu (%1) než "
                                                       "výpis (%2)")
                                            .arg(p.ucet, otevreny->ucet));
                p.radek = radek;
                otevreny->polozky.push_back(std::move(p));
            } else if (typ < QLatin1String("076") || typ > QLatin1String("079")) {
                return chyba(radek, QStringLiteral("neznámý typ věty \"%1\"").arg(typ));
            }
        } catch (const Chyba& c) {
            return chyba(radek, c.text);
        }
    }
    // The last statement is checked here, because no later header closes it.
    if (auto c = uzavri()) return chyba(otevreny->radek, *c);
    if (out.vypisy.isEmpty())
        return chyba(qMax(radek, 1), QStringLiteral("soubor neobsahuje žádný výpis (074)"));
    return out;
}

// Builds the whole text and encodes it once. The signs follow the reader: "+" or "-" after
// balances, "0" or "-" after turnovers. An item without its own account is written with the
// header's account.
QByteArray zapisGpc(const QVector<VypisGpc>& vypisy) {
    QString t;
    for (const VypisGpc& h : vypisy) {
        t += QLatin1String("074") + cislice(h.ucet, 16) + text(h.nazev, 20) +
             datumGpc(h.datumStarehoZustatku) + cislo(h.staryZustatek, 14) +
             (h.staryZustatek < 0 ? u'-' : u'+') + cislo(h.novyZustatek, 14) +
             (h.novyZustatek < 0 ? u'-' : u'+') + cislo(h.obratDebet, 14) +
             (h.obratDebet < 0 ? u'-' : u'0') + cislo(h.obratKredit, 14) +
             (h.obratKredit < 0 ? u'-' : u'0') + cislo(h.cislo, 3) + datumGpc(h.datum) +
             QString(14, QLatin1Char(' ')) + QLatin1String("\r\n");
        for (const PolozkaGpc& p : h.polozky)
            t += QLatin1String("075") + cislice(p.ucet.isEmpty() ? h.ucet : p.ucet, 16) +
                 cislice(p.predcisliProti, 6) + cislice(p.cisloProti, 10) +
                 text(p.idTransakce, 13) + cislo(p.castka, 12) + QString::number(p.kod) +
                 cislice(p.varSymbol, 10) + QLatin1String("00") + cislice(p.kodBanky, 4) +
                 cislice(p.konstSymbol, 4) + cislice(p.specSymbol, 10) + datumGpc(p.datumValuty) +
                 text(p.nazev, 20) + QLatin1String("00203") + datumGpc(p.datumZauctovani) +
                 QLatin1String("\r\n");
    }
    return encode(t);
}

QString bezNul(const QString& symbol) {
    qsizetype i = 0;
    while (i < symbol.size() && symbol[i] == QLatin1Char('0'))
        ++i;
    return symbol.mid(i);
}

// Example: prefix "000019" with number "0123456789" gives "19-123456789", an all-zero prefix gives
// "123456789", and "000019" with an all-zero number gives "19-0".
QString ucetProti(const PolozkaGpc& p) {
    const QString predcisli = bezNul(p.predcisliProti);
    const QString cislo = bezNul(p.cisloProti);
    if (predcisli.isEmpty()) return cislo;
    return predcisli + QLatin1Char('-') + (cislo.isEmpty() ? QStringLiteral("0") : cislo);
}

} // namespace brix::banka
