// The descriptions of the evaluations, the product view, the report's parameters, the shapes
// of the work tables and the text export. The queries that fill the tables are in
// naplneni.cpp.
#include "vyhodnoceni.h"

#include "codec.h"
#include "csv.h"
#include "export/table_export.h"
#include "formats/table.h"
#include "table.h"
#include "util/path_resolver.h"
#include "util/text_utils.h"

#include <QDir>
#include <QFileInfo>

namespace brix::vyhodnoceni {

// ---- the view
// ------------------------------------------------------------------------------------

PohledVyrobku pohledTabulky(const Table& vyrobky, const std::optional<QStringList>& oznacene) {
    // The marked list takes precedence over the table's filter. When marks are given, the view
    // carries only them and the filter is not read. Without marks and without an active filter,
    // the view stays empty, and podminkaPohledu turns that into no condition at all.
    PohledVyrobku p;
    if (oznacene) {
        p.oznacene = oznacene;
        return p;
    }
    if (vyrobky.filtered()) {
        p.filtr = vyrobky.filter();
        p.volby = vyrobky.filterOptions();
    }
    return p;
}

// This builds the SQL condition for a view. Marks are rebuilt as filter text and translated
// against the product table's definition with empty options. Otherwise the stored filter and its
// options are translated as they are.
SqlCondition podminkaPohledu(const Database& db, const PohledVyrobku& pohled) {
    const TableDef& vyrobky = db.table(QStringLiteral("Ciselnik\\Vyrobky"));
    if (pohled.oznacene) {
        // The marked products as equalities of the filter language: each number a literal,
        // the list one IN list of bound values.
        QStringList rovnosti;
        // Each mark is trimmed and must parse as a 64-bit integer, or it is dropped. For example,
        // " 12" gives "Cis_vyr = 12" and "ab" gives nothing.
        for (const QString& k : *pohled.oznacene) {
            bool ok = false;
            const qint64 n = k.trimmed().toLongLong(&ok);
            if (ok) rovnosti << QStringLiteral("Cis_vyr = %1").arg(n);
        }
        // When no mark survives, including an empty mark list, a single null equality is used. A
        // marked view therefore still yields a condition instead of falling through to the
        // unfiltered case.
        if (rovnosti.isEmpty()) rovnosti << QStringLiteral("Cis_vyr = null");
        return translateFilter(rovnosti.join(QStringLiteral(" or ")), vyrobky, {});
    }
    // A blank or whitespace-only filter gives a default-constructed condition, which means no
    // restriction.
    if (pohled.filtr.trimmed().isEmpty()) return {};
    return translateFilter(pohled.filtr, vyrobky, pohled.volby);
}

// ---- descriptions
// ----------------------------------------------------------------------------------

const std::vector<Popis>& popisy() {
    // clang-format off
    static const std::vector<Popis> p = {
        {Druh::Cenik, "cenik", "&Ceník", "ciselnik\\VyrCenikO", true, false, false, false},
        {Druh::CelkoveZasoby, "celkove-zasoby", "Celkové zásoby", "ciselnik\\SklZas", false, false, false, false},
        {Druh::PoVyrobcichASkladech, "po-vyrobcich", "Po výrobcích a skladech", "ciselnik\\SklZasR", false, false, false, false},
        {Druh::PoSkladechAVyrobcich, "po-skladech", "Po skladech a výrobcích", "Sklady\\SklZas_Skl", true, false, true, false},
        {Druh::SouctyVS, "soucty-vs", "Součty po výnosových skupinách", "\\Ciselnik\\SklZasVS", false, false, true, false},
        {Druh::SouctyKO, "soucty-ko", "Součty po kódových označeních", "Ciselnik\\SklZasKO", false, false, true, false},
        {Druh::Zasoby, "vyhodnoceni-zasob", "&Vyhodnocení zásob", "ciselnik\\VyhodnZas", false, true, true, true},
        {Druh::Obratka, "obratka", "&Obrátka skladových zásob", "\\ciselnik\\ObratZas", false, true, true, true},
        {Druh::Pohyb, "pohyb", "&Pohyb sklad.zásob", "\\sklady\\Pohyb_SklZas", false, true, true, true},
        {Druh::ABC, "abc", "&ABC Analýza", "ciselnik\\ABCAnal", false, true, true, true},
        {Druh::MinZasoba, "min-zasoba", "&Určení min.sklad.zásob", "\\Ciselnik\\UrciMinZas", false, true, true, true},
        {Druh::Ceny, "ceny", "V&yhodnocení cen", "\\Ciselnik\\Vyh_Vyr", false, false, true, false},
        {Druh::ProdejVyrobku, "prodej", "Prodej po výrobcích", "ciselnik\\ObrVyr", false, true, true, false},
        {Druh::ObratZakazniku, "obrat-zakazniku", "Obrat po zákaznících", "ciselnik\\ObrZak", false, true, true, false},
        {Druh::CenikZakaznika, "cenik-zakaznika", "Ceník pro zákazníka", "ciselnik\\CenikZak", false, false, true, false},
    };
    // clang-format on
    return p;
}

// This is a linear search over the static table. A kind with no entry silently falls back to the
// first description (the price list) rather than failing.
const Popis& popis(Druh d) {
    for (const Popis& p : popisy())
        if (p.druh == d) return p;
    return popisy().front();
}

// The command-line style name is matched case-insensitively, so "ABC" finds "abc". An unknown name
// returns nullptr, which callers must check.
const Popis* popisDleJmena(const QString& jmeno) {
    for (const Popis& p : popisy())
        if (p.jmeno.compare(jmeno, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// The report template name is the description's template, except for two kinds whose parameters
// switch the layout. Zasoby with souctyVS uses the VS-sums variant. ObratZakazniku without
// pouzeZakaznici picks the ObjCis or VS variant, matching the three table shapes in
// polePracovniTabulky.
QString sablona(Druh d, const Parametry& p, const QString& pripona) {
    const Popis& o = popis(d);
    QString jmeno = o.sablona;
    if (d == Druh::Zasoby && p.souctyVS) jmeno = QStringLiteral("ciselnik\\VyhodnZasVS");
    if (d == Druh::ObratZakazniku && !p.pouzeZakaznici)
        jmeno = p.dleObjCis ? QStringLiteral("ciselnik\\ObrZakObjCis")
                            : QStringLiteral("ciselnik\\ObrZakVS");
    // Descriptions flagged bezPripony ignore pripona. The others insert it before ".pts", so
    // template "a" with pripona "b" becomes "ab.pts".
    if (o.bezPripony) return jmeno + QStringLiteral(".pts");
    return jmeno + pripona + QStringLiteral(".pts");
}

// The parameter order is fixed: the uppercased key, the from date, the to date, then the firm
// details. An invalid date becomes an empty string, so later positions never shift. For example,
// klic " cis_vyr " gives "CIS_VYR".
QStringList parametrySestavy(const Parametry& p, const QStringList& udajeFirmy) {
    auto datum = [](const QDate& d) {
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    QStringList r = {p.klic.trimmed().toUpper(), datum(p.od), datum(p.do_)};
    return r + udajeFirmy;
}

// This returns true only when the ledger table exists and has an index on exactly Cis_Vyr then
// Dat_plneni, compared case-insensitively. An index with extra fields or the reverse order does
// not count.
bool ledgerMaIndex(const Database& db) {
    const TableDef* l = db.findTable(QStringLiteral("Sklady\\SklPol"));
    if (!l) return false;
    for (const IndexDef& i : l->indexes)
        if (i.fields.join(QLatin1Char(';')).toUpper() == QLatin1String("CIS_VYR;DAT_PLNENI"))
            return true;
    return false;
}

// The stock condition keeps rows whose quantity or value is present and nonzero. A filter "A or B"
// becomes "(A or B) and (...)", so the stock test applies to both branches.
QString filtrCelkovychZasob(const QString& filtr) {
    const QString zasoba = QStringLiteral(
        "((SklZas_Ks <> null and  SklZas_Ks<>0) or (SklZas_Kc<>0 and SklZas_Kc<>null))");
    // The filter in parentheses, so that its "or" binds within it.
    if (filtr.trimmed().isEmpty()) return zasoba;
    return QLatin1Char('(') + filtr + QStringLiteral(") and ") + zasoba;
}

// ---- the work tables ---------------------------------------------------------------------------

namespace {

// These are shorthands for field definitions. Only text fields take a size; the others use
// FieldDef's defaults for the remaining members.
FieldDef text(const QString& n, int size) {
    return {n, FieldKind::Text, size};
}
FieldDef penize(const QString& n) {
    return {n, FieldKind::Money};
}
FieldDef cislo(const QString& n) {
    return {n, FieldKind::Float};
}
FieldDef cele(const QString& n) {
    return {n, FieldKind::LongInt};
}

} // namespace

// The key column is named by the uppercased report key and is always text of width 15, so its name
// depends on p.klic. Kinds not listed return an empty vector, meaning no work table shape.
QVector<FieldDef> polePracovniTabulky(Druh d, const Parametry& p) {
    const FieldDef klic = text(p.klic.trimmed().toUpper(), 15);
    switch (d) {
    case Druh::PoSkladechAVyrobcich:
        return {text("Cis_Sklad", 4), text("ObjCis", 15), text("Nazev", 40), cislo("SklZas_ks"),
                cislo("SklZas_kc")};
    case Druh::SouctyVS:
        return {{"PC_Vynskup", FieldKind::SmallInt}, text("Popis", 40), cislo("SklZas_Kc")};
    case Druh::SouctyKO:
        return {text("Kod_Ozn1", 20), text("Popis", 40), cislo("SklZas_Kc")};
    case Druh::Zasoby:
        return {klic,
                text("Nazev", 40),
                penize("AktZas"),
                penize("ProdejNC"),
                penize("ProdejPC"),
                penize("HrMarze"),
                penize("HrMarzeProc"),
                penize("Clo"),
                penize("RedukMarze"),
                penize("RedukMarzeProc"),
                cele("PC_VynSkup")};
    case Druh::Obratka:
        return {klic,          text("Nazev", 40), cislo("PS_KS"), cislo("PS_KC"), cislo("P_KS"),
                cislo("P_KC"), cislo("V_KS"),     cislo("V_KC"),  cislo("KS_KS"), cislo("KS_KC")};
    case Druh::Pohyb:
        return {{"PC", FieldKind::AutoInc}, cele("Cis_Vyr"),    {"Datum", FieldKind::Date},
                text("Druh_Uctu", 1),       cele("CisUctu"),    cele("PorCis"),
                text("ObjCis", 15),         text("Nazev", 40),  text("Kod_Ozn1", 20),
                text("Kod_Ozn2", 15),       cislo("Prijem_Ks"), cislo("Prijem_Kc"),
                cislo("Vydej_Ks"),          cislo("Vydej_Kc"),  text("DruhMn", 10)};
    case Druh::ABC:
        return {klic,
                text("Nazev", 40),
                text("Kod_Ozn1", 20),
                text("Kod_Ozn2", 15),
                cislo("SklZas_Ks"),
                cislo("Vydej_Ks"),
                cislo("Vydej_Kc"),
                text("DruhMn", 10)};
    case Druh::MinZasoba:
        return {cele("Cis_Vyr"),      text("ObjCis", 15),   text("Nazev", 40),
                text("Kod_Ozn1", 20), text("Kod_Ozn2", 15), cislo("DenniVydej"),
                cislo("VydejObd"),    cislo("DoporMinZas"), cislo("SkMinZas")};
    case Druh::Ceny:
        return {klic,
                text("Nazev", 40),
                penize("NC"),
                penize("Clo"),
                penize("Celk_NC"),
                penize("Min_Rab"),
                penize("Max_Rab"),
                penize("Min_PC"),
                penize("Max_PC"),
                penize("Min_Marze"),
                penize("Max_Marze")};
    case Druh::ProdejVyrobku:
        return {klic,
                text("Nazev", 400),
                cislo("ObrKasaMn"),
                cislo("ObrKasaKc"),
                cislo("ObrFaVMn"),
                cislo("ObrFaVKc")};
    // There are three shapes, chosen by the same two flags that sablona uses, so the template and
    // the table always correspond: customers only, by ObjCis, or by yield group with its
    // description.
    case Druh::ObratZakazniku:
        if (p.pouzeZakaznici)
            return {cele("CisFirmy"), text("Nazev", 40), text("Mesto", 15),
                    cislo("Zaklad"),  cislo("DPH"),      cislo("CenaCelk")};
        if (p.dleObjCis)
            return {cele("CisFirmy"), text("ObjCis", 15), text("Nazev", 40), text("Mesto", 15),
                    cislo("CenaCelk")};
        return {cele("CisFirmy"),    cele("PC_VynSkup"), text("Nazev", 40),
                text("PopisVS", 40), text("Mesto", 15),  cislo("CenaCelk")};
    case Druh::CenikZakaznika: {
        // The removeAt(10) below relies on cele("Cis_Vyr") staying at index 10 of this list.
        // Inserting a field before it would remove the wrong column.
        QVector<FieldDef> f = {klic,
                               text("Nazev", 40),
                               text("Kod_Ozn1", 20),
                               text("Kod_Ozn2", 15),
                               text("MJ", 4),
                               cele("DPH"),
                               cislo("PC_Zakl"),
                               cislo("NC_Netto"),
                               cislo("Rabat"),
                               cislo("NC_MOCena"),
                               cele("Cis_Vyr"),
                               cele("RAB_SKUP"),
                               cele("VYN_SKUP"),
                               cele("CENA_ZA"),
                               text("Druh_Pol", 1)};
        // Under the number key the key column is the product number already: a second column
        // of the same name would make the table impossible.
        if (klic.name.compare(QLatin1String("Cis_Vyr"), Qt::CaseInsensitive) == 0) f.removeAt(10);
        return f;
    }
    default:
        return {};
    }
}

// This writes a header of field names, then one CSV line per record in table order, each ending in
// CR LF. The caller's current record is restored afterwards.
QString csvTabulky(Table& t) {
    QStringList jmena;
    for (int i = 0; i < t.fieldCount(); ++i)
        jmena << t.fieldDef(i).name;
    QString out = csvLine(jmena) + QStringLiteral("\r\n");
    // A zero bookmark stands for "no current record", so an empty table is not repositioned after
    // the loop.
    const Table::Bookmark b = t.hasRecord() ? t.bookmark() : 0;
    for (t.first(); !t.eof() && t.hasRecord(); t.next()) {
        QStringList hodnoty;
        for (int i = 0; i < t.fieldCount(); ++i)
            hodnoty << t.field(i).asString();
        out += csvLine(hodnoty) + QStringLiteral("\r\n");
    }
    if (b) t.gotoBookmark(b);
    return out;
}

// ---- "VyhodnZasob.txt" -------------------------------------------------------------------------

QString textVyhodnoceniZasob(Table& prac, const QString& klic) {
    // Each column is its text followed by whatever DoplnMezery yields for that width, so a
    // column's layout depends on the text's own length.
    auto sloupec = [](const QString& t, int sirka) { return t + DoplnMezery(t, sirka); };
    auto castka = [&](const char* pole) {
        // Amounts are read as decimals and printed with two places, for example 12.5 as "12.50".
        return prac.field(QString::fromLatin1(pole)).asDecimal().toString(2);
    };
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("Vyrobek        VynSk Název                    ProdejNC    "
                                 "ProdejPC    Clo") +
                  crlf + QString(67, QLatin1Char('*')) + crlf;
    const Table::Bookmark b = prac.hasRecord() ? prac.bookmark() : 0;
    for (prac.first(); !prac.eof() && prac.hasRecord(); prac.next()) {
        // A null yield group prints as an empty column rather than as 0.
        const Field vs = prac.field(QStringLiteral("PC_VynSkup"));
        // The key column is looked up by the same trimmed, uppercased name that
        // polePracovniTabulky gave it. Names are cut to 25 characters to keep the columns aligned.
        out += sloupec(prac.field(klic.trimmed().toUpper()).asString(), 15) +
               sloupec(vs.isNull() ? QString() : QString::number(vs.asInteger()), 6) +
               sloupec(prac.field(QStringLiteral("Nazev")).asString().left(25), 25) +
               sloupec(castka("ProdejNC"), 12) + sloupec(castka("ProdejPC"), 12) +
               sloupec(castka("Clo"), 12) + crlf;
    }
    if (b) prac.gotoBookmark(b);
    return out;
}

// The target path comes from the root and the fixed file name. An empty resolved path fails
// without writing. The parent directory is created first, and the result is the outcome of the
// write.
bool zapisVyhodnoceniZasob(const QString& koren, const QString& text) {
    const QString cesta = resolvePath(koren, kSouborVyhodnZasob).path;
    if (cesta.isEmpty()) return false;
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    // The text already ends its lines with CR LF; writeFileWhole keeps the bytes as they are.
    return writeFileWhole(cesta, encode(text));
}

// ---- "Ceník pro zákazníka" --------------------------------------------------------------------

std::optional<int> oborZTextu(const QString& text) {
    // Blank text means no range. Non-numeric text falls back to range 1. Numbers are clamped to
    // 1–20, so "35" gives 20, "0" gives 1 and "x" gives 1.
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) return 1;
    return std::clamp(n, 1, 20);
}

// The range number becomes part of the file name, so range 3 gives "ExportDbf\\Cenik3.db".
QString souborCenikuZakaznika(int obor) {
    return QStringLiteral("ExportDbf\\Cenik%1.db").arg(obor);
}

// The Paradox file gets the work table's fields as exporting::targetFields maps them, then every
// record's values in field order. chyba is written without a null check, so callers must pass a
// valid pointer.
bool zapisCenikZakaznika(Table& prac, const QString& cesta, QString* chyba) {
    const QList<formats::FieldDef> pole = exporting::targetFields(prac);
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    auto w = formats::makeTableWriter(formats::TableFormat::Paradox);
    // If opening fails, only the error text is reported and nothing is removed.
    if (!w->open(cesta, pole)) {
        *chyba = w->errorString();
        return false;
    }
    const Table::Bookmark b = prac.hasRecord() ? prac.bookmark() : 0;
    bool ok = true;
    // The loop stops at the first failed append, leaving later records unwritten.
    for (prac.first(); ok && !prac.eof() && prac.hasRecord(); prac.next()) {
        formats::Record r;
        for (int i = 0; i < prac.fieldCount(); ++i)
            r << prac.fieldValue(i);
        ok = w->append(r);
    }
    if (b) prac.gotoBookmark(b);
    // On any failure the partly written file is deleted. abandon is called only when an append
    // failed, because a failed close has already ended the writer. The cursor is restored before
    // this in both cases.
    if (!ok || !w->close()) {
        *chyba = w->errorString();
        if (!ok) w->abandon();
        QFile::remove(cesta);
        return false;
    }
    return true;
}

} // namespace brix::vyhodnoceni
