/*
 * Checks a register's documents and writes each finding as a row of the Ciselnik\Kontrola table.
 * SpustKontrolu clears that table, writes the filter line, then passes each header within the date
 * range to one Beh in its own transaction. Beh checks the header (kinds, firm, discount,
 * numbering, dates), then each item (stock ledger, linked items, product price, line total, VAT
 * rate) and finally the header totals. With the repair box set, it also corrects the ledger and
 * the linked items. Beh keeps its opened lookup tables, products, rounding steps and the
 * document's ledger in caches, so the order of calls matters: doklad sets cisUctu_ and porCis_
 * before any finding or cache lookup uses them. The same file also builds the check descriptions
 * of the two document families, and reads and writes the shared file of check options.
 */
#include "kontrola_dokladu.h"

#include "bulk_insert.h"
#include "ceny_datacis.h"
#include "codec.h"
#include "database.h"
#include "datacis.h"
#include "hlavicka.h"
#include "rodiny.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/numeric.h"
#include "util/path_resolver.h"
#include "util/text_utils.h"
#include "zasoby.h"
#include "zauctovani.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>

namespace brix::kontrola {

using sklad::castkaPole;
using sklad::cisloPole;
using sklad::textPole;

namespace {

const QString kKontrola = QStringLiteral("Ciselnik\\Kontrola");
// Raw value one tenth of the scale, so 0.1; used as the rounding step when a stock document's kind
// is not found.
const Decimal kDesetina = Decimal::fromRaw(Decimal::kScale / 10);

QString cislo(Decimal d) {
    return d.toShortString();
}

QString datum(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("d.M.yyyy")) : QString();
}

// An empty field name counts as absent, so a description that leaves a field name empty turns its
// check off.
bool maPole(const Table& t, const QString& pole) {
    return !pole.isEmpty() && t.fieldIndex(pole) >= 0;
}

// Gives an invalid date when the field is absent, which the date checks then treat as a missing
// date.
QDate datumPole(Table& t, const QString& pole) {
    if (!maPole(t, pole)) return {};
    return t.field(t.fieldIndex(pole)).asDate();
}

// True for a missing field, a null value or text that is only blanks.
bool prazdne(Table& t, const QString& pole) {
    return !maPole(t, pole) || t.fieldValue(t.fieldIndex(pole)).isNull() ||
           textPole(t, pole).trimmed().isEmpty();
}

// The check's work: the cursors of its own, the findings written as they come.
class Beh {
public:
    // The products cursor is indexed by Cis_vyr so that vyrobek can use findKey on the product
    // number.
    Beh(TDataCis& dm, const PopisKontroly& popis, const VolbyKontroly& n,
        const NastaveniProgramu& program, const sklad::NastaveniPohybu& pohyby)
        : dm_(dm), db_(dm.database()), p_(popis), n_(n), program_(program), kontext_(db_, pohyby),
          kontrola_(db_, kKontrola), polozky_(db_, popis.polozky),
          vyrobky_(db_, QStringLiteral("Ciselnik\\Vyrobky")) {
        kontrola_.open();
        polozky_.open();
        vyrobky_.open();
        vyrobky_.setIndexFieldNames(QStringLiteral("Cis_vyr"));
    }

    // Must run before the first doklad: it empties the findings table and writes the filter line
    // as its first row.
    void zacni(const QString& filtr) {
        deleteAllRecords(db_, kontrola_.def());
        kontrola_.refresh();
        zapis({QString(), texty::Filtr + filtr, QString(), QString()});
        // The filter line goes through zapis, which counts it, so the count is taken back: only
        // real findings are counted.
        --v_.nalezu;
    }

    void doklad(Table& h);
    VysledekBehu& vysledek() { return v_; }

private:
    // Every row written here adds one to nalezu.
    void zapis(const Nalez& n) {
        kontrola_.insert();
        kontrola_.field(QStringLiteral("HlKlicVyr")).setString(n.HlKlicVyr);
        kontrola_.field(QStringLiteral("Popis_Chyby")).setString(n.Popis_Chyby);
        kontrola_.field(QStringLiteral("Spat_Hodn")).setString(n.Spat_Hodn);
        kontrola_.field(QStringLiteral("Spr_Hodn")).setString(n.Spr_Hodn);
        kontrola_.post();
        ++v_.nalezu;
    }
    // The row key is "document/item", for example "120/3"; header findings carry the item number
    // doklad set, the first item's number or 0.
    void nalez(const QString& popis, const QString& spatne = {}, const QString& spravne = {}) {
        zapis({QString::number(cisUctu_) + QLatin1Char('/') + QString::number(porCis_), popis,
               spatne, spravne});
    }

    // Tables are opened once per run and shared, keyed by the lowercased address, so
    // "Ciselnik\Firmy" and "ciselnik\firmy" share a cursor.
    Table& tabulka(const QString& adresa) {
        auto& t = tabulky_[adresa.toLower()];
        if (!t) {
            t = std::make_unique<Table>(db_, adresa);
            t->open();
        }
        return *t;
    }

    void hlavicka(Table& h);
    void datumy(Table& h);
    void polozka(Table& h, Table& p, sklad::SouctyPolozek& soucty);
    void skladovaPolozka(Table& h, Table& p);
    void navazujiciPolozka(Table& h, Table& p);
    void cenaVyrobku(Table& h, Table& p);
    const Vyrobek* vyrobek(qint64 cisVyr);
    void soucty(Table& h, const sklad::SouctyPolozek& soucty);
    void souctyDPH(Table& h);
    CenyDataCis& ceny();
    const KrokyDokladu& kroky(Table& h);
    Decimal radekPolozky(Table& h, Table& p);
    void pripojDenik(Table& h, const sklad::Pohyb& m);
    void opravMnozstvi(Table& h, Table& denik, Table& p, Decimal noveMn);

    TDataCis& dm_;
    Database& db_;
    const PopisKontroly& p_;
    const VolbyKontroly& n_;
    const NastaveniProgramu& program_;
    sklad::KontextPohybu kontext_;
    Table kontrola_;
    Table polozky_;
    Table vyrobky_;
    std::map<QString, std::unique_ptr<Table>> tabulky_;
    std::unique_ptr<CenyDataCis> ceny_;
    std::optional<KrokyDokladu> krokyDokladu_;
    std::map<qint64, std::vector<sklad::ZaznamDeniku>> denikDokladu_;
    // The products as the run read them: their prices and kinds do not change while it runs.
    std::map<qint64, std::optional<Vyrobek>> znameVyrobky_;
    qint64 krokyCislo_ = -1;
    VysledekBehu v_;
    qint64 cisUctu_ = 0;
    qint64 porCis_ = 0;
    std::optional<qint64> predchozi_;
};

void Beh::doklad(Table& h) {
    cisUctu_ = cisloPole(h, QStringLiteral("CIS_UCTU"));
    // Limits the items cursor to this document's items; porCis_ is set from the first item so
    // header findings point at it.
    polozky_.setRange({cisUctu_}, {cisUctu_});
    polozky_.first();
    porCis_ = polozky_.hasRecord() ? cisloPole(polozky_, QStringLiteral("PorCis")) : 0;
    ++v_.dokladu;

    hlavicka(h);
    // Without CBKontrolaPol neither the items nor the totals are checked.
    if (!n_.CBKontrolaPol) return;
    // The document's ledger, read once and grouped by item number.
    denikDokladu_.clear();
    // The ledger is cleared for every document and refilled only when stock items are checked for
    // a family with a ledger.
    if (p_.rodina && n_.skladovychPolozek)
        denikDokladu_ = sklad::zaznamyDokladu(kontext_.denik(), p_.rodina->druhUctu, cisUctu_);
    sklad::SouctyPolozek sumy(p_.soucty);
    qint64 ocekavane = 1;
    for (polozky_.first(); !polozky_.eof() && polozky_.hasRecord(); polozky_.next()) {
        porCis_ = cisloPole(polozky_, QStringLiteral("PorCis"));
        if (n_.CBCisPol) {
            // The next number is expected from the actual one, so a gap is reported once: for
            // items 1, 2, 4, 5 only item 4 is reported (found 4, expected 3).
            if (porCis_ != ocekavane)
                nalez(texty::CisloPolozky, QString::number(porCis_), QString::number(ocekavane));
            ocekavane = porCis_ + 1;
        }
        polozka(h, polozky_, sumy);
    }
    soucty(h, sumy);
}

// Only VO, MO, IP and NC are known price types; the comparison ignores surrounding blanks and
// letter case.
void Beh::hlavicka(Table& h) {
    const QString druhCeny = textPole(h, QStringLiteral("Druh_Ceny")).trimmed().toUpper();
    const bool znamaCena = druhCeny == QLatin1String("VO") || druhCeny == QLatin1String("MO") ||
                           druhCeny == QLatin1String("IP") || druhCeny == QLatin1String("NC");
    if (n_.CBCisRada) {
        const QString druh = textPole(h, QStringLiteral("DRUH")).trimmed();
        Table& druhy = tabulka(QStringLiteral("Ciselnik\\Druhy_uctu"));
        LocateOptions o;
        o.caseInsensitive = true;
        // The document kind must exist for this register's account type; the match ignores case.
        if (!druhy.locate(QStringLiteral("Typ_Uctu;Druh"), {p_.typUctu, druh}, o))
            nalez(texty::DruhUctu, druh);
        if (!znamaCena) nalez(texty::DruhCenyA, druhCeny);
    }
    if (n_.CBFirma && maPole(h, p_.poleFirmy)) {
        const QString firma = textPole(h, p_.poleFirmy).trimmed();
        Table& firmy = tabulka(QStringLiteral("Ciselnik\\Firmy"));
        LocateOptions o;
        o.caseInsensitive = true;
        // An empty firm number is reported just like one that is not in the firm register.
        if (firma.isEmpty() || !firmy.locate(QStringLiteral("Cis_firmy"), {firma}, o))
            nalez(texty::Firma, firma);
    }
    if (p_.splatnost && n_.CBSplatnost && maPole(h, p_.poleSkonta)) {
        const QString skonto = textPole(h, p_.poleSkonta).trimmed();
        Table& skonta = tabulka(QStringLiteral("Ciselnik\\Skonto"));
        if (skonto.isEmpty() || !skonta.locate(QStringLiteral("PC_skonto"), {skonto}))
            nalez(texty::Skonto, skonto);
    }
    if (n_.CBCisUctu) {
        // predchozi_ carries over from the previous header in iteration order: after 10, a header
        // 12 is reported with "10"; the first header is never reported.
        if (predchozi_ && cisUctu_ != *predchozi_ + 1)
            nalez(texty::CisloUctu, QString::number(*predchozi_));
        predchozi_ = cisUctu_;
    }
    if (n_.CBDatum) datumy(h);
    // This check runs whatever the boxes say, whereas the DruhCenyA check above runs only with
    // CBCisRada.
    if (!znamaCena) nalez(texty::DruhCeny, druhCeny);
}

void Beh::datumy(Table& h) {
    // The fixed lower bound for the due date and the fulfilment date; earlier or invalid dates are
    // reported.
    const QDate hranice(1998, 1, 1);
    const bool splatnost = p_.splatnost && n_.CBSplatnost && maPole(h, p_.poleSplatnosti);
    const QDate vystaveni = datumPole(h, p_.datVystaveni);
    const QDate plneni = datumPole(h, p_.datPlneni);
    const QDate splatno = splatnost ? datumPole(h, p_.poleSplatnosti) : QDate();
    if (splatnost && (!splatno.isValid() || splatno < hranice))
        nalez(texty::DatumSplatnosti, datum(splatno));
    if (!plneni.isValid() || plneni < hranice) nalez(texty::DatumPlneni, datum(plneni));
    // An issue date earlier than the fulfilment date is reported, fulfilment first; the due date
    // must not be earlier than the issue date.
    if (vystaveni.isValid() && plneni.isValid() && vystaveni < plneni)
        nalez(texty::PlneniPoVystaveni, datum(plneni), datum(vystaveni));
    if (splatnost && splatno.isValid() && vystaveni.isValid() && splatno < vystaveni)
        nalez(texty::VystaveniPoSplatnosti, datum(vystaveni), datum(splatno));
}

void Beh::polozka(Table& h, Table& p, sklad::SouctyPolozek& sumy) {
    // Only stock items that are posted are matched against the ledger.
    if (p_.rodina && n_.skladovychPolozek && sklad::skladova(p) && !sklad::neuctovana(p))
        skladovaPolozka(h, p);
    if (!p_.navazujiciPolozky.isEmpty() && n_.polozekFaktury && !prazdne(h, p_.poleDokladu))
        navazujiciPolozka(h, p);
    if (n_.CBCisVyr) cenaVyrobku(h, p);

    // The line total the family's pricing gives for the item's quantity and unit price.
    const Decimal nettoC = castkaPole(p, p_.poleNettoC);
    const Decimal ocekavana = radekPolozky(h, p);
    // More than one unit of difference between the recomputed and the stored line total is
    // reported; up to one unit is accepted.
    if ((ocekavana - nettoC).abs() > Decimal(1))
        nalez(texty::CelkovaCena, cislo(ocekavana), cislo(nettoC));

    const Decimal sazba = castkaPole(p, QStringLiteral("DPH"));
    if (!program_.jePlatnaSazbaDPH(sazba)) nalez(texty::SazbaDPH(program_.SazbyDPH), cislo(sazba));
    // Every item is added to the sums, including those with findings; soucty compares the header
    // against these sums.
    sumy.pridej(p);
}

// Every movement the item's closing writes (a transfer's two, a component's) is matched with a
// ledger record of the item by its direction and product, each record used once; a record of
// that direction with another product is a wrong product number.
void Beh::skladovaPolozka(Table& h, Table& p) {
    Table& denik = kontext_.denik();
    // Repair records from earlier corrections are left out of the matching.
    std::vector<const sklad::ZaznamDeniku*> zaznamy;
    if (auto it = denikDokladu_.find(porCis_); it != denikDokladu_.end())
        for (const sklad::ZaznamDeniku& z : it->second)
            if (!z.opravny) zaznamy.push_back(&z);
    std::vector<bool> pouzit(zaznamy.size(), false);
    const qint64 vyrPolozky = cisloPole(p, QStringLiteral("Cis_Vyr"));
    for (const sklad::Pohyb& m : kontext_.pohybyPolozky(*p_.rodina, &h, p, nullptr)) {
        if (m.jenSkladovyVyrobek) {
            const Vyrobek* v = vyrobek(m.cisVyr);
            // A movement limited to stock products is skipped when its product is unknown or its
            // Druh_Pol is not "S".
            if (!v || v->Druh_Pol.toUpper() != QLatin1String("S")) continue;
        }
        int najdeny = -1, jiny = -1;
        // Stops at the first unused record with the same direction and product; jiny remembers the
        // first unused one of that direction with another product.
        for (size_t i = 0; i < zaznamy.size() && najdeny < 0; ++i) {
            if (pouzit[i] || zaznamy[i]->smer != m.smer) continue;
            if (zaznamy[i]->cisVyr == m.cisVyr)
                najdeny = int(i);
            else if (jiny < 0)
                jiny = int(i);
        }
        // The record with another product is marked used, so it cannot also be matched to a later
        // movement of the item.
        if (najdeny < 0 && jiny >= 0) {
            pouzit[size_t(jiny)] = true;
            nalez(texty::SkladVyrobek, QString::number(zaznamy[size_t(jiny)]->cisVyr),
                  QString::number(m.cisVyr));
            continue;
        }
        if (najdeny < 0) {
            nalez(texty::SkladNenalezena);
            // A missing record is appended only with the repair box set; no finding is written if
            // the append is then skipped.
            if (n_.CBOprSklPol) pripojDenik(h, m);
            continue;
        }
        pouzit[size_t(najdeny)] = true;
        const sklad::ZaznamDeniku& z = *zaznamy[size_t(najdeny)];
        if (z.mnozstvi != m.mnozstvi) {
            nalez(texty::SkladMnozstvi, cislo(z.mnozstvi), cislo(m.mnozstvi));
            if (n_.CBOprSklPol) {
                sklad::naZaznam(denik, z);
                opravMnozstvi(h, denik, p, m.mnozstvi);
            }
        }
        // The item's own product is valued at the item's line price field; other movements, such
        // as components, at the movement's own price.
        const Decimal cenaPolozky = m.cisVyr == vyrPolozky ? castkaPole(p, p_.poleNettoC) : m.pCena;
        if (z.pCena != cenaPolozky) {
            nalez(texty::SkladCena, cislo(z.pCena), cislo(cenaPolozky));
            if (n_.CBOprSklPol) {
                sklad::naZaznam(denik, z);
                denik.edit();
                denik.field(QStringLiteral("PCena")).setDecimal(cenaPolozky);
                denik.post();
                ++v_.oprav;
            }
        }
    }
}

// The ledger record follows the item's quantity at its unit value, and the stock level and the
// product's totals move with it, so that they stay the sums of the ledger; the record is
// rewritten by the posting engine's writer.
void Beh::opravMnozstvi(Table& h, Table& denik, Table& p, Decimal noveMn) {
    const Decimal stareMn = castkaPole(denik, QStringLiteral("Mnozstvi"));
    const Decimal stareKc = castkaPole(denik, QStringLiteral("SklCena"));
    Decimal jednotkova;
    // A record with zero quantity gives no unit value of its own, so it is taken from the first
    // movement of the item.
    if (stareMn.isZero()) {
        const auto pohyby = kontext_.pohybyPolozky(*p_.rodina, &h, p, nullptr);
        if (!pohyby.empty()) jednotkova = pohyby.front().jednotkovaHodnota;
    }
    const Decimal noveKc =
        sklad::HodnotaOpravy(stareMn, stareKc, noveMn, jednotkova, program_.Zaokr_SklKar);
    sklad::Pohyb m;
    m.smer = sklad::smerZaznamu(denik);
    m.cisVyr = cisloPole(denik, QStringLiteral("Cis_Vyr"));
    m.sklad = textPole(denik, QStringLiteral("Cis_Sklad"));
    m.mnozstvi = noveMn;
    m.pCena = castkaPole(denik, QStringLiteral("PCena"));
    const int s = sklad::znamenko(m.smer);
    // The stock update can move the ledger cursor, so the record under repair is bookmarked and
    // restored before it is rewritten.
    const Table::Bookmark zaznam = denik.bookmark();
    kontext_.pridejNaSklad(m.cisVyr, textPole(p, QStringLiteral("ObjCis")), m.sklad,
                           Decimal(s) * (noveMn - stareMn), Decimal(s) * (noveKc - stareKc),
                           Decimal());
    denik.gotoBookmark(zaznam);
    kontext_.zapisDoDeniku(p_.rodina->druhUctu, cisUctu_, porCis_, m, noveKc,
                           datumPole(h, p_.rodina->polePlneni), true);
    ++v_.oprav;
}

// A record the closing wrote for a posted item, appended without moving the stock level: the
// item is posted, so its stock level holds the movement already, and the ledger is what lacks
// it. The movement is valued and written as the posting engine values and writes it.
void Beh::pripojDenik(Table& h, const sklad::Pohyb& m) {
    // Without the product or its stock level nothing is appended and no repair is counted.
    if (!kontext_.najdiVyrobek(m.cisVyr)) return;
    if (!kontext_.stavZasoby(m.cisVyr, m.sklad, nullptr, nullptr)) return;
    kontext_.zapisDoDeniku(p_.rodina->druhUctu, cisUctu_, porCis_, m, kontext_.ocenPohyb(m),
                           datumPole(h, p_.rodina->polePlneni));
    ++v_.oprav;
}

void Beh::navazujiciPolozka(Table& h, Table& p) {
    Table& f = tabulka(p_.navazujiciPolozky);
    const qint64 doklad = cisloPole(h, p_.poleDokladu);
    // The linked item is found by the linked document's number and this item's number.
    if (!f.findKey({doklad, porCis_})) {
        nalez(p_.nenalezenaNavazujici ? *p_.nenalezenaNavazujici : QString());
        if (!n_.CBOprSklPol) return;
        f.insert();
        // Every stored field the item shares by name with the linked table is copied; CIS_UCTU is
        // then set to the linked document's number.
        for (int i = 0; i < p.fieldCount(); ++i) {
            if (p.isCalculated(i)) continue;
            const int j = f.fieldIndex(p.fieldDef(i).name);
            if (j >= 0 && !f.isCalculated(j)) f.setFieldValue(j, p.fieldValue(i));
        }
        f.field(QStringLiteral("CIS_UCTU")).setInteger(doklad);
        f.post();
        ++v_.oprav;
        return;
    }
    // Product, quantity and line price must all match exactly.
    const qint64 vyrF = cisloPole(f, QStringLiteral("Cis_Vyr"));
    const qint64 vyrP = cisloPole(p, QStringLiteral("Cis_Vyr"));
    if (vyrF != vyrP) nalez(texty::FakturaVyrobek, QString::number(vyrF), QString::number(vyrP));
    const Decimal mnF = castkaPole(f, QStringLiteral("Mnozstvi"));
    const Decimal mnP = castkaPole(p, QStringLiteral("Mnozstvi"));
    if (mnF != mnP) nalez(texty::FakturaMnozstvi, cislo(mnF), cislo(mnP));
    const Decimal cF = castkaPole(f, p_.poleNettoC);
    const Decimal cP = castkaPole(p, p_.poleNettoC);
    if (cF != cP) nalez(texty::FakturaCena, cislo(cF), cislo(cP));
}

void Beh::cenaVyrobku(Table& h, Table& p) {
    // An item without a product number is a text line and has no price to check.
    if (prazdne(p, QStringLiteral("Cis_Vyr"))) return; // a text line
    const qint64 vyr = cisloPole(p, QStringLiteral("Cis_Vyr"));
    const Vyrobek* nalezeny = vyrobek(vyr);
    if (!nalezeny) {
        nalez(texty::Vyrobek, QString::number(vyr));
        return;
    }
    // Documents in a foreign currency and price types other than VO, MO and NC are not
    // price-checked.
    if (maPole(h, p_.poleMeny) && !textPole(h, p_.poleMeny).trimmed().isEmpty()) return;
    const QString druhCeny = textPole(h, QStringLiteral("Druh_Ceny")).trimmed().toUpper();
    if (druhCeny != QLatin1String("VO") && druhCeny != QLatin1String("MO") &&
        druhCeny != QLatin1String("NC"))
        return;
    // The product's price of the type as the family's pricing takes it into a new item, at the
    // rate the item carries.
    Vyrobek v = *nalezeny;
    // The item's own VAT rate replaces the product's before the price is computed.
    if (maPole(p, QStringLiteral("DPH"))) v.DPH = castkaPole(p, QStringLiteral("DPH"));
    ZpravyCeny zpravy;
    Decimal ocekavana;
    if (p_.ceny) {
        HlavickaProCeny hp = ceny().ctiHlavickuProCeny(*p_.ceny, h);
        ocekavana = CenaPolozkyDleDruhu(*p_.ceny, v, hp, textPole(p, QStringLiteral("Cis_Sklad")),
                                        kroky(h), false, ceny(), zpravy)
                        .cena;
    } else {
        ocekavana = brix::CenaVyrobkuDleDruhu(v, brix::druhCeny(druhCeny), QString(),
                                              kroky(h).polozky, false, nullptr, zpravy)
                        .cena;
    }
    const Decimal zakl = castkaPole(p, p_.poleZakl);
    // Raw value one fiftieth of the scale, so a difference of more than 0.02 is reported.
    if ((zakl - ocekavana).abs() > Decimal::fromRaw(Decimal::kScale / 50))
        nalez(texty::CenaVyrobku, cislo(zakl), cislo(ocekavana));
}

void Beh::soucty(Table& h, const sklad::SouctyPolozek& sumy) {
    // A family with a pricing description is checked against its VAT buckets; the plain sums are
    // used only without one.
    if (p_.ceny) {
        souctyDPH(h);
        return;
    }
    // A header without VAT buckets: its totals are the sums of their item fields.
    for (size_t i = 0; i < p_.soucty.size(); ++i) {
        const Decimal ma = castkaPole(h, p_.soucty[i].hlavicka);
        if ((ma - sumy.suma(i)).abs() > sklad::kToleranceKontroly)
            nalez(texty::SoucetZakladu, cislo(ma), cislo(sumy.suma(i)));
    }
}

// The header of a family with VAT buckets against the header the pricing engine gives for its
// items: the same sums, buckets and VAT as the entry form writes.
void Beh::souctyDPH(Table& h) {
    const PopisDokladu& popis = *p_.ceny;
    const HodnotyHlavicky s = ceny().nactiSoucet(popis, h).hlavicka(kroky(h).hlavicky);
    const HodnotyHlavicky u = ceny().ctiHodnotyHlavicky(popis, h);
    // A finding shows the header's value first and the computed one second.
    auto porovnej = [this](Decimal ma, Decimal spravne, Decimal tolerance, const QString& text) {
        if ((ma - spravne).abs() > tolerance) nalez(text, cislo(ma), cislo(spravne));
    };
    porovnej(u.Zaklad, s.Zaklad, sklad::kToleranceKontroly, texty::SoucetZakladu);
    porovnej(u.DPH, s.DPH, sklad::kToleranceKontroly, texty::SoucetDPH);
    porovnej(u.Zaklad0, s.Zaklad0, sklad::kToleranceKontroly, texty::SoucetZakladu0);
    // The bucket bases and their VAT must match exactly; only the total base, total VAT and
    // zero-rate base allow the shared tolerance.
    porovnej(u.Zaklad1, s.Zaklad1, Decimal(), texty::SoucetZakladu1);
    porovnej(u.Zaklad2, s.Zaklad2, Decimal(), texty::SoucetZakladu2);
    porovnej(u.DPH1, s.DPH1, Decimal(), texty::SoucetDPH1);
    porovnej(u.DPH2, s.DPH2, Decimal(), texty::SoucetDPH2);
}

const Vyrobek* Beh::vyrobek(qint64 cisVyr) {
    // try_emplace creates an empty entry on first sight, so both hits and misses are remembered.
    auto [it, novy] = znameVyrobky_.try_emplace(cisVyr);
    if (novy && vyrobky_.findKey({cisVyr})) it->second = ceny().ctiVyrobek(vyrobky_);
    return it->second ? &*it->second : nullptr;
}

CenyDataCis& Beh::ceny() {
    // The pricing helper is created on first use and kept for the rest of the run.
    if (!ceny_) ceny_ = std::make_unique<CenyDataCis>(dm_);
    return *ceny_;
}

// The document's rounding steps as its entry form sets them from its kind: the pricing
// engine's NastavZaokrouhleni, or a stock document's item and header steps of the kind (0.1
// without one). Read once per document.
const KrokyDokladu& Beh::kroky(Table& h) {
    // Cached per document: the steps are reused only while cisUctu_ is the same document.
    if (krokyDokladu_ && krokyCislo_ == cisUctu_) return *krokyDokladu_;
    KrokyDokladu k;
    // Both start from the program's price rounding, which the pricing engine or the kind's steps
    // then override.
    k.zaokrCen = k.polozky = program_.ZaokrCen;
    if (p_.ceny) {
        ZpravyCeny zpravy; // a missing kind leaves the steps at 0.1; the check does not ask
        NastavZaokrouhleni(*p_.ceny, ceny().druhUctu(*p_.ceny, h),
                           textPole(h, p_.ceny->pole.Druh_Ceny), k, zpravy);
    } else {
        k.polozky = k.hlavicky = kDesetina;
        Table& druhy = tabulka(QStringLiteral("Ciselnik\\Druhy_uctu"));
        // When the kind is not found, both steps stay at 0.1.
        if (druhy.findKey({p_.typUctu, textPole(h, QStringLiteral("DRUH"))})) {
            k.polozky = castkaPole(druhy, QStringLiteral("ZaokrPol"));
            k.hlavicky = castkaPole(druhy, QStringLiteral("ZaokrHla"));
        }
    }
    krokyDokladu_ = k;
    krokyCislo_ = cisUctu_;
    return *krokyDokladu_;
}

// The item's line total as its family's pricing computes it from the stored quantity, unit
// price and factor.
Decimal Beh::radekPolozky(Table& h, Table& p) {
    const QString druhCeny = textPole(h, QStringLiteral("Druh_Ceny"));
    if (p_.skladu) {
        const KrokyDokladu& k = kroky(h);
        // A stock document's line comes from quantity, shown price, stock price and factor; with
        // deleniZaokrCen the price step is the program's step instead of the item step.
        return doklad::RadkyPolozkySkladu(
                   castkaPole(p, QStringLiteral("Mnozstvi")), castkaPole(p, p_.poleNetto),
                   castkaPole(p, QStringLiteral("Cena_Skl")),
                   castkaPole(p, QStringLiteral("Faktor")), druhCeny, k.polozky,
                   p_.skladu->deleniZaokrCen ? program_.ZaokrCen : k.polozky,
                   p_.skladu->zaokrouhlitSklad)
            .zobrC;
    }
    // Without stock rules or a pricing description the stored total is returned, so the line-total
    // check always passes.
    if (!p_.ceny) return castkaPole(p, p_.poleNettoC);
    PolozkaCeny polozka = ceny().ctiPolozku(p);
    PrepocetPolozky(*p_.ceny, druhCenyDokladu(*p_.ceny, druhCeny), polozka, kroky(h));
    return polozka.PC_NettoC;
}

} // namespace

// ---- the descriptions of the families

PopisKontroly KontrolaSkladovehoDokladu(const sklad::RodinaDokladu& rodina, const QString& typ,
                                        doklad::PravidlaSkladu pravidla) {
    // Firm, currency, discount and due-date fields are left empty, so the checks that need them do
    // nothing for stock documents.
    PopisKontroly k;
    k.hlavicka = rodina.hlavicka;
    k.polozky = rodina.polozky;
    k.datVystaveni = QStringLiteral("Dat_Vystaveni");
    k.datPlneni = rodina.polePlneni;
    k.typUctu = typ;
    k.rodina = &rodina;
    k.poleZakl = QStringLiteral("Zakl_Cena_Zobr");
    k.poleNetto = QStringLiteral("Cena_Zobr");
    k.poleNettoC = rodina.poleCeny;
    k.skladu = std::move(pravidla);
    k.poleFirmy = k.poleMeny = k.poleSkonta = k.poleSplatnosti = QString();
    k.soucty = rodina.soucty;
    return k;
}

PopisKontroly KontrolaOcenenehoDokladu(const PopisDokladu& ceny, const QString& typ, bool splatnost,
                                       const sklad::RodinaDokladu* rodina,
                                       const QString& navazujici, const QString* nenalezena) {
    // soucty stays empty: with a pricing description the totals are checked through souctyDPH
    // instead.
    PopisKontroly k;
    k.hlavicka = ceny.hlavicka;
    k.polozky = ceny.polozky;
    k.datVystaveni = ceny.pole.Dat_Vystav;
    k.datPlneni = ceny.pole.Dat_Pln;
    k.typUctu = typ;
    k.splatnost = splatnost;
    k.rodina = rodina;
    k.poleMeny = ceny.pole.Mena;
    k.ceny = &ceny;
    k.navazujiciPolozky = navazujici;
    k.nenalezenaNavazujici = nenalezena;
    return k;
}

// ---- the settings file ------------------------------------------------------------------------

std::vector<std::pair<QString, bool*>> VolbyKontroly::ulozene() {
    // The ten boxes kept in the settings file; od, do_ and the other options are not stored.
    // Pointers go into this object, so the list is valid only while it lives.
    return {{QStringLiteral("CBCisRada"), &CBCisRada},
            {QStringLiteral("CBFirma"), &CBFirma},
            {QStringLiteral("CBSplatnost"), &CBSplatnost},
            {QStringLiteral("CBCisVyr"), &CBCisVyr},
            {QStringLiteral("CBSklad"), &CBSklad},
            {QStringLiteral("CBCisUctu"), &CBCisUctu},
            {QStringLiteral("CBCisPol"), &CBCisPol},
            {QStringLiteral("CBDatum"), &CBDatum},
            {QStringLiteral("CBKontrolaPol"), &CBKontrolaPol},
            {QStringLiteral("CBOprSklPol"), &CBOprSklPol}};
}

QString TextBezHodnoty(const QString& radek) {
    return QStringLiteral("Pro položku \"") + radek + QStringLiteral("\"není hodnota\"");
}

// A missing or unreadable file gives the default options. Keys match regardless of case, only "T"
// means checked, and a later line overrides an earlier one.
VolbyKontroly CtiVolbyKontroly(const QString& datovyKoren,
                               const std::function<void(const QString&)>& bezHodnoty) {
    VolbyKontroly n;
    const ResolvedPath soubor = resolvePath(datovyKoren, QStringView(kSouborVolbyKontroly));
    QStringList radky;
    if (!soubor.ok() || !soubor.exists || !readTextLines(soubor.path, &radky)) return n;
    auto boxy = n.ulozene();
    for (const QString& radek : radky) {
        if (radek.isEmpty()) continue;
        const qsizetype rovnase = radek.indexOf(QLatin1Char('='));
        if (rovnase < 0) {
            // Lines without "=" are reported through the callback, when one is given, and
            // otherwise skipped.
            if (bezHodnoty) bezHodnoty(TextBezHodnoty(radek));
            continue;
        }
        const QString klic = radek.left(rovnase).trimmed();
        const QString hodnota = OrizniVpravo(radek.mid(rovnase + 1));
        for (auto& [jmeno, box] : boxy)
            if (jmeno.compare(klic, Qt::CaseInsensitive) == 0) *box = hodnota == QLatin1String("T");
    }
    return n;
}

bool ZapisVolbyKontroly(const QString& datovyKoren, const VolbyKontroly& n, QString* chyba) {
    const ResolvedPath soubor = resolvePath(datovyKoren, QStringView(kSouborVolbyKontroly));
    if (!soubor.ok()) {
        if (chyba) *chyba = soubor.error;
        return false;
    }
    QDir().mkpath(QFileInfo(soubor.path).absolutePath());
    // The file is shared (the product check keeps its keys there too): the lines of the ten
    // boxes are rewritten where they stand, the boxes without a line follow in their order, and
    // every other line stays as it is.
    QStringList radky;
    if (soubor.exists) readTextLines(soubor.path, &radky);
    // ulozene needs a modifiable object for its pointers, hence the copy of the const options.
    VolbyKontroly kopie = n;
    for (const auto& [klic, box] : kopie.ulozene()) {
        const QString radek =
            klic + QLatin1Char('=') + (*box ? QLatin1Char('T') : QLatin1Char('F'));
        bool nalezen = false;
        // Every line with a matching key is rewritten, so repeated keys all get the new value.
        for (QString& r : radky) {
            const qsizetype rovnase = r.indexOf(QLatin1Char('='));
            if (rovnase >= 0 && r.left(rovnase).trimmed().compare(klic, Qt::CaseInsensitive) == 0) {
                r = radek;
                nalezen = true;
            }
        }
        if (!nalezen) radky << radek;
    }
    return writeTextLines(soubor.path, radky, chyba);
}

// The rates are sorted and joined by commas, for example 10,21, and the message ends with a space.
QString texty::SazbaDPH(const QVector<Decimal>& sazby) {
    QVector<Decimal> s = sazby;
    std::sort(s.begin(), s.end());
    QStringList t;
    for (const Decimal& d : s)
        t << d.toShortString();
    return QStringLiteral("sazba DPH neodpovídá legislativě ") + t.join(QLatin1Char(',')) +
           QLatin1Char(' ');
}

// ---- the run ----------------------------------------------------------------------------------

VysledekBehu SpustKontrolu(TDataCis& dm, Table& hlavicky, const PopisKontroly& popis,
                           const VolbyKontroly& nastaveni, const NastaveniProgramu& program,
                           const sklad::NastaveniPohybu& pohyby,
                           const std::function<bool(int)>& prubeh) {
    VysledekBehu v;
    // A bookmark of 0 means there was no current record, and the cursor is then left where the run
    // ends.
    const Table::Bookmark zpet = hlavicky.hasRecord() ? hlavicky.bookmark() : 0;
    std::unique_ptr<Beh> beh;
    try {
        beh = std::make_unique<Beh>(dm, popis, nastaveni, program, pohyby);
        {
            // Clearing the table and the filter line are committed before any document is checked.
            Database::Transaction tr(dm.database());
            beh->zacni(hlavicky.filter());
            tr.commit();
        }
        for (hlavicky.first(); !hlavicky.eof() && hlavicky.hasRecord(); hlavicky.next()) {
            const QDate vystaveni = datumPole(hlavicky, popis.datVystaveni);
            // With a bound set, documents without a valid issue date are skipped; both bounds
            // include their own day.
            if (nastaveni.od.isValid() && (!vystaveni.isValid() || vystaveni < nastaveni.od))
                continue;
            if (nastaveni.do_.isValid() && (!vystaveni.isValid() || vystaveni > nastaveni.do_))
                continue;
            {
                // Each document's findings and repairs are one transaction: other workstations
                // wait for one document, not for the whole run.
                Database::Transaction tr(dm.database());
                beh->doklad(hlavicky);
                tr.commit();
            }
            // The callback gets the number of documents checked so far; false stops the run and
            // marks it interrupted.
            if (prubeh && !prubeh(beh->vysledek().dokladu)) {
                beh->vysledek().preruseno = true;
                break;
            }
        }
        v = beh->vysledek();
    } catch (const StorageError& e) {
        // The documents checked before the failure keep their findings and repairs.
        v = beh ? beh->vysledek() : VysledekBehu();
        v.chyba = e.message();
    }
    if (zpet) hlavicky.gotoBookmark(zpet);
    return v;
}

// Every row is returned in table order, including the filter line the run writes first.
std::vector<Nalez> NalezyKontroly(TDataCis& dm) {
    Table t(dm.database(), kKontrola);
    t.open();
    std::vector<Nalez> out;
    for (t.first(); !t.eof() && t.hasRecord(); t.next())
        out.push_back(
            {textPole(t, QStringLiteral("HlKlicVyr")), textPole(t, QStringLiteral("Popis_Chyby")),
             textPole(t, QStringLiteral("Spat_Hodn")), textPole(t, QStringLiteral("Spr_Hodn"))});
    return out;
}

} // namespace brix::kontrola
