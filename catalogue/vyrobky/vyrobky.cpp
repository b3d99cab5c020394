/*
 * Lookups against the catalogue data root for the product register. Each helper opens its own
 * cursor or query, finds one row and returns its fields. When the table, the input or the row is
 * missing, it returns nullopt, false or a default value instead. Text lookups go through the local
 * najdi, which ignores case unless told otherwise. ZdrojeCenZDat bundles the rabat and customs
 * lookups with a conversion callback and a question callback supplied by the caller. The remaining
 * helpers are pure: the product key field from the settings, captions for product fields, a
 * metafile signature test and EAN check digits.
 */
#include "vyrobky.h"

#include "query.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/text_utils.h"

#include <QHash>

#include <algorithm>

namespace brix {

namespace {

// A private cursor on a catalogue table of the data root; null when the root lacks it.
std::unique_ptr<Table> kurzor(Database& db, const QString& adresa) {
    // The table's existence is checked before a cursor is built, so a root without it yields null
    // and never an opened cursor.
    if (!db.findTable(adresa)) return nullptr;
    auto t = std::make_unique<Table>(db, adresa);
    t->open();
    return t;
}

// Matching ignores case by default (velikost false); every caller in this file uses that default.
bool najdi(Table& t, const QString& pole, const QVariant& hodnota, bool velikost = false) {
    LocateOptions o;
    o.caseInsensitive = !velikost;
    return t.locate(pole, {hodnota}, o);
}

} // namespace

// The name returned here is compared case-insensitively with "Cis_vyr" in NajdiKomponentu, so
// either choice selects the matching search there.
QString KlicVyrobku() {
    return nastaveniProgramu().hledaniDleCislaVyrobku() ? QStringLiteral("Cis_vyr")
                                                        : QStringLiteral("ObjCis");
}

QString PopisekPoleVyrobku(const QString& pole) {
    static const QHash<QString, QString> p = {
        // The register's own titles.
        {QStringLiteral("PC_VYNSKUP"), QStringLiteral("VS")},
        {QStringLiteral("DRUHMN"), QStringLiteral("MJ")},
        {QStringLiteral("DISPONMN"), QStringLiteral("Množství")},
        // The captions of the entry form.
        {QStringLiteral("CIS_VYR"), QStringLiteral("Číslo výrobku")},
        {QStringLiteral("OBJCIS"), QStringLiteral("Obj.číslo")},
        {QStringLiteral("NAZEV"), QStringLiteral("Název")},
        {QStringLiteral("NAZCIZJAZ"), QStringLiteral("Cizí jazyk")},
        {QStringLiteral("KOD_OZN1"), QStringLiteral("Kód.označ.1")},
        {QStringLiteral("KOD_OZN2"), QStringLiteral("Kód.označ.2")},
        {QStringLiteral("KOD_OZN3"), QStringLiteral("Kód.označ.3")},
        {QStringLiteral("DRUH_POL"), QStringLiteral("Druh pol.")},
        {QStringLiteral("OBJ_MN"), QStringLiteral("Druh bal.dod.")},
        {QStringLiteral("BALENI_DOD"), QStringLiteral("Bal.dod.")},
        {QStringLiteral("CENAZA"), QStringLiteral("Cena za")},
        {QStringLiteral("FAKTOR_BAL"), QStringLiteral("Faktor bal.")},
        {QStringLiteral("DRUH_KOMPLET"), QStringLiteral("Komplet")},
        {QStringLiteral("OBJ_CIS_DOD"), QStringLiteral("Obj.čís.dod")},
        {QStringLiteral("CIS_RABSKP"), QStringLiteral("Rabatní skup.")},
        {QStringLiteral("CIS_FIRMY"), QStringLiteral("Dodavatel")},
        {QStringLiteral("VAHA"), QStringLiteral("Váha")},
        {QStringLiteral("MINZAS"), QStringLiteral("Min.zásoba")},
        {QStringLiteral("KOD_MENY"), QStringLiteral("Měna")},
        {QStringLiteral("NC_ZAHR"), QStringLiteral("NC zahraniční")},
        {QStringLiteral("CIS_CELSAZ"), QStringLiteral("Celní saz.")},
        {QStringLiteral("NC_NETTO"), QStringLiteral("NC netto bez DPH")},
        {QStringLiteral("MIN_MARZE"), QStringLiteral("Min.marže")},
        {QStringLiteral("PC_MIN"), QStringLiteral("Minimální PC bez DPH")},
        {QStringLiteral("KALK_PRIR"), QStringLiteral("Marže VO")},
        {QStringLiteral("PC_ZAKL"), QStringLiteral("VO cena bez DPH")},
        {QStringLiteral("MO_MARZE"), QStringLiteral("Přirážka MO %")},
        {QStringLiteral("MO_CENA"), QStringLiteral("MO cena vč.DPH")},
        {QStringLiteral("OBJEM"), QStringLiteral("Objem (l)")},
        {QStringLiteral("SPOTR_DAN"), QStringLiteral("Spotř.daň")},
        // Fields without a box of the entry form.
        {QStringLiteral("SKLZAS_KS"), QStringLiteral("Zásoba")},
        {QStringLiteral("SKLZAS_KC"), QStringLiteral("Zásoba Kč")},
        {QStringLiteral("REZERVACE"), QStringLiteral("Rezervace")},
        {QStringLiteral("OBJEDNANO"), QStringLiteral("Objednáno")},
        {QStringLiteral("DAT_ZMEN"), QStringLiteral("Datum změny")},
        {QStringLiteral("POSL_ZMENA"), QStringLiteral("Poslední pohyb")},
        {QStringLiteral("CIS_SKLAD"), QStringLiteral("Sklad")},
        {QStringLiteral("CIS_RADA"), QStringLiteral("Řada")}};
    // The lookup upper-cases the field name, so "nazev" gives "Název"; an unlisted field such as
    // "Xyz" comes back unchanged as its own caption.
    return p.value(pole.toUpper(), pole);
}

std::optional<Komponenta> NajdiKomponentu(Database& db, const QString& klicovePole,
                                          const QString& text) {
    // Any key field other than Cis_vyr, in any case, searches by ObjCis.
    const bool dleCisla = klicovePole.compare(QLatin1String("Cis_vyr"), Qt::CaseInsensitive) == 0;
    QVariant parametr;
    if (dleCisla) {
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        // A text that is not a whole number cannot match a product number, so nothing is queried.
        if (!ok) return std::nullopt;
        parametr = n;
    } else {
        // Order numbers are compared right-trimmed and upper-cased, so "ab12  " looks for "AB12".
        parametr = OrizniVpravo(text).toUpper();
    }
    // The column spliced into the SQL is always one of these two fixed names, and the typed text
    // only ever travels as the bound parameter.
    const QString klic = dleCisla ? QStringLiteral("Cis_Vyr") : QStringLiteral("ObjCis");
    Query q(db,
            QStringLiteral("SELECT %1, Nazev, Cis_Vyr, PC_Zakl, ObjCis FROM Vyrobky WHERE %1 = "
                           ":SQLKlicVyr ORDER BY %1")
                .arg(klic),
            QStringLiteral("Ciselnik"));
    q.setParam(QStringLiteral("SQLKlicVyr"), parametr);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // When several rows share the key, the first row of the ordered result is taken.
    q.first();
    Komponenta k;
    k.cisVyr = q.field(QStringLiteral("Cis_Vyr")).asInteger();
    k.objCis = q.field(QStringLiteral("ObjCis")).asString();
    k.nazev = q.field(QStringLiteral("Nazev")).asString();
    k.pcZakl = q.field(QStringLiteral("PC_Zakl")).asDecimal();
    return k;
}

std::optional<qint64> FirmaDleNazvu(Database& db, const QString& nazev) {
    const QString n = OrizniVpravo(nazev);
    auto t = kurzor(db, QStringLiteral("Ciselnik\\Firmy"));
    // The cursor is opened before the blank-name test; a blank name, a missing table or no firm
    // with that name (ignoring case) all give nullopt.
    if (n.isEmpty() || !t || !najdi(*t, QStringLiteral("Nazev"), n)) return std::nullopt;
    return t->field(QStringLiteral("Cis_firmy")).asInteger();
}

std::optional<QString> NazevFirmy(Database& db, qint64 cisFirmy) {
    auto t = kurzor(db, QStringLiteral("Ciselnik\\Firmy"));
    if (!t) return std::nullopt;
    t->setIndexName(QString());
    if (!t->findKey({cisFirmy})) return std::nullopt;
    return t->field(QStringLiteral("Nazev")).asString();
}

bool ExistujeZaznam(Database& db, const QString& tabulka, const QString& pole,
                    const QVariant& hodnota) {
    auto t = kurzor(db, tabulka);
    // A null value is treated as "no record" even when the table exists.
    return t && !hodnota.isNull() && najdi(*t, pole, hodnota);
}

std::optional<QString> MenaDleKodu(Database& db, const QString& kod) {
    auto t = kurzor(db, QStringLiteral("Ciselnik\\Meny"));
    if (!t || kod.trimmed().isEmpty() || !najdi(*t, QStringLiteral("KOD_Meny"), kod.trimmed()))
        return std::nullopt;
    // The code is returned as stored in the table, which may differ in case from what was typed,
    // for example "eur" giving the stored "EUR".
    return t->field(QStringLiteral("KOD_Meny")).asString();
}

std::optional<TarifCla> TarifDleKodu(Database& db, const QString& kod) {
    auto t = kurzor(db, QStringLiteral("Ciselnik\\Clo"));
    // Blank codes and codes not found (ignoring case, after trimming) give no tariff.
    if (!t || kod.trimmed().isEmpty() || !najdi(*t, QStringLiteral("Cis_celsaz"), kod.trimmed()))
        return std::nullopt;
    TarifCla c;
    c.Clo = t->field(QStringLiteral("Clo")).asDecimal();
    c.Sleva_Eur = t->field(QStringLiteral("Sleva_Eur")).asBoolean();
    c.Sazba_EUR = t->field(QStringLiteral("Sazba_EUR")).asDecimal();
    c.Spotr_Dan = t->field(QStringLiteral("Spotr_Dan")).asDecimal();
    return c;
}

Decimal NejvyssiRabatSkupiny(Database& db, int skupina) {
    auto t = kurzor(db, QStringLiteral("Ciselnik\\RabSkup"));
    if (!t) return Decimal();
    t->setIndexName(QString());
    if (!t->findKey({skupina})) return Decimal();
    Decimal g;
    // The group row may have any subset of the fields Rabat1 to Rabat20; absent fields are
    // skipped. The maximum starts from a default Decimal, which is also the result when the table
    // or the group is missing.
    for (int i = 1; i <= 20; ++i) {
        const int f = t->fieldIndex(QStringLiteral("Rabat%1").arg(i));
        if (f >= 0) g = std::max(g, t->field(f).asDecimal());
    }
    return g;
}

bool ExistujeCenaZakaznika(Database& db, qint64 cisVyr, qint64 cisFirmy, qint64 kromeRadku) {
    Query q(db,
            QStringLiteral("SELECT count(*) AS Pocet FROM Cenik_Zak WHERE Cis_Vyr = :VYR AND "
                           "Cis_Firmy = :FIRMA AND rowid <> :RADEK"),
            QStringLiteral("Ciselnik"));
    q.setParam(QStringLiteral("VYR"), cisVyr);
    q.setParam(QStringLiteral("FIRMA"), cisFirmy);
    // The row being edited is excluded by its rowid, so saving an existing price does not count
    // itself as a duplicate; pass a rowid that matches no row to check a new price.
    q.setParam(QStringLiteral("RADEK"), kromeRadku);
    q.open();
    q.first();
    return !q.isEmpty() && q.field(QStringLiteral("Pocet")).asInteger() > 0;
}

ZdrojeCen ZdrojeCenZDat(Database& db,
                        std::function<Decimal(const QString&, Decimal, const QDate&)> prevod,
                        std::function<bool(const QString&)> otazka) {
    ZdrojeCen z;
    // Both lambdas capture db by reference, so the returned ZdrojeCen must not be used after db is
    // gone.
    z.nejvyssiRabat = [&db](int skupina) { return NejvyssiRabatSkupiny(db, skupina); };
    z.tarif = [&db](const QString& kod) { return TarifDleKodu(db, kod); };
    z.prevod = std::move(prevod);
    z.otazka = std::move(otazka);
    return z;
}

bool JeMetasoubor(const QByteArray& data) {
    // EMF: a header record of type 1 with " EMF" at offset 40; WMF: the placeable key or a
    // standard header.
    if (data.size() >= 44 && data.mid(40, 4) == QByteArrayLiteral(" EMF")) return true;
    if (data.startsWith(QByteArray::fromHex("d7cdc69a"))) return true;
    return data.size() >= 4 && (data.startsWith(QByteArray::fromHex("01000900")) ||
                                data.startsWith(QByteArray::fromHex("02000900")));
}

int KontrolniCisliceEAN(const QString& d) {
    // Accepts only the digits without the check digit: 12 for EAN-13, 7 for EAN-8, 11 for a
    // 12-digit code. Any other length or any non-digit gives -1.
    if (d.size() != 12 && d.size() != 7 && d.size() != 11) return -1;
    int soucet = 0;
    // The digit next to the check digit weighs 3, the one before it 1, and so on.
    for (int i = 0; i < d.size(); ++i) {
        const QChar c = d[d.size() - 1 - i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        soucet += (c.unicode() - '0') * (i % 2 ? 1 : 3);
    }
    // For "1234566" the weighted sum is 18+6+15+4+9+2+3 = 57, giving (10-7)%10 = 3. For "1234567"
    // the sum is 60, and the final %10 turns 10 into 0.
    return (10 - soucet % 10) % 10;
}

QString VarovaniEAN(const QString& kod) {
    const QString k = kod.trimmed();
    // Codes of other lengths, including empty ones, get no warning because they are not checked.
    if (k.size() != 13 && k.size() != 8 && k.size() != 12) return {};
    const int spravna = KontrolniCisliceEAN(k.left(k.size() - 1));
    // A code whose body has a non-digit gets no warning. A last character that is not a digit
    // never equals the computed digit, so it is reported.
    if (spravna < 0 || k.back().unicode() - '0' == spravna) return {};
    // For "12345660" the expected digit is 3, so the suggested code is "12345663".
    const QString opraveny = k.left(k.size() - 1) + QString::number(spravna);
    return QStringLiteral("Chybná kontrolní číslice EAN: kód %1 má mít na konci %2 (%3).")
        .arg(k)
        .arg(spravna)
        .arg(opraveny);
}

} // namespace brix
