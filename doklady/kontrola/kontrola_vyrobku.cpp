/*
 * Checks the product register against its code list, its price calculations, the excise rates and
 * the stock sums, writing one record per finding into "Ciselnik\Kontrola" and, with CBOprava,
 * repairing what it found. KontrolujVyrobky empties the check table, builds a Beh that reads the
 * excise rates, stock levels and ledger and document sums once at the start, then hands Beh each
 * product of "Ciselnik\Vyrobky" in turn. Beh runs the checks the boxes chose; the stock checks
 * apply only to products whose Druh_Pol is "S". Each product's findings and repairs form one
 * transaction, opened by its first write and committed before the next product.
 */
#include "kontrola_vyrobku.h"

#include "bulk_insert.h"
#include "database.h"
#include "job_progress.h"
#include "kontrola_skladu.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "table.h"
#include "util/nastaveni.h"
#include "util/numeric.h"
#include "util/text_utils.h"
#include "zasoby.h"

#include <map>
#include <optional>

namespace brix::kontrola {

using sklad::castkaPole;
using sklad::cisloPole;
using sklad::textPole;

// The five boxes kept in the settings file, each with its key; the pointers point into this
// object, so the pairs are valid only while it lives.
std::vector<std::pair<QString, bool*>> VolbyKontrolyVyrobku::ulozene() {
    return {{QStringLiteral("CBKodOzn1"), &CBKodOzn1},
            {QStringLiteral("CBPrir"), &CBPrir},
            {QStringLiteral("CBOprava"), &CBOprava},
            {QStringLiteral("CBSklZas"), &CBSklZas},
            {QStringLiteral("CBSpotrDan"), &CBSpotrDan}};
}

VolbyKontrolyVyrobku
CtiVolbyKontrolyVyrobku(const QString& datovyKoren,
                        const std::function<void(const QString&)>& bezHodnoty) {
    VolbyKontrolyVyrobku v;
    CtiKliceKontroly(datovyKoren, v.ulozene(), bezHodnoty);
    return v;
}

bool ZapisVolbyKontrolyVyrobku(const QString& datovyKoren, const VolbyKontrolyVyrobku& v,
                               QString* chyba) {
    // ulozene() hands out writable pointers and so needs a non-const object; the copy gives it one
    // without touching the caller's settings.
    VolbyKontrolyVyrobku kopie = v;
    return ZapisKliceKontroly(datovyKoren, kopie.ulozene(), chyba);
}

namespace {

// One hundredth (the raw scale divided by 100), the step naSetiny rounds to.
const Decimal kSetina = Decimal::fromRaw(Decimal::kScale / 100);

Decimal naSetiny(Decimal x) {
    ZaokrouhliKrok(x, kSetina);
    return x;
}

QString cislo(Decimal d) {
    return d.toShortString();
}

} // namespace

// The expected markup in percent: the base price per price unit against the purchase price per
// packaging unit, rounded to hundredths. Example: PC_Zakl 120, CenaZa 1, NC_Netto 200, Faktor_Bal
// 2 give 100 * 120 / 100 - 100 = 20. Any zero divisor gives 0.
Decimal OcekavanaVoPrirazka(Decimal pcZakl, Decimal cenaZa, Decimal ncNetto, Decimal faktorBal) {
    if (cenaZa.isZero() || ncNetto.isZero() || faktorBal.isZero()) return Decimal();
    const Decimal jednotkova = ncNetto / faktorBal;
    if (jednotkova.isZero()) return Decimal();
    return naSetiny(Decimal(100) * (pcZakl / cenaZa) / jednotkova - Decimal(100));
}

// The expected retail margin in percent: the retail price per price unit, VAT removed, against the
// purchase price. Example: MO_Cena 121, CenaZa 1, DPH 21, NC_Netto 80 give 121 / 1.21 / 80 = 1.25,
// so 25.
Decimal OcekavanaMoMarze(Decimal moCena, Decimal cenaZa, Decimal dph, Decimal ncNetto) {
    // A price for no units or a VAT that takes the whole price has no margin, as no purchase
    // price has none.
    const Decimal sDph = Decimal(1) + dph / Decimal(100);
    if (ncNetto.isZero() || cenaZa.isZero() || sDph.isZero()) return Decimal(999);
    return naSetiny((moCena / cenaZa / sDph / ncNetto - Decimal(1)) * Decimal(100));
}

namespace {

// A stock level of a product.
struct Uroven {
    QString sklad;
    // Quantity and value of the level, from SklZas_ks and SklZas_kc.
    Decimal ks, kc;
};

// One run's state: the tables it writes, the data read once before the first product, and the
// transaction of the current product.
class Beh {
public:
    Beh(Database& db, const VolbyKontrolyVyrobku& v, const QDate& dnes)
        : db_(db), v_(v), dnes_(dnes), kontext_(db, sklad::NastaveniPohybuBehu()),
          nalezy_(db, QStringLiteral("Ciselnik\\Kontrola")),
          kody_(db, QStringLiteral("Ciselnik\\Kod_Ozn1")) {
        nalezy_.open();
        kody_.open();
        // The setting names the product field whose value keys each finding; vyrobek falls back to
        // the product number when that field is blank.
        klic_ = nastaveniProgramu().HlKlicVyr;
        if (v_.CBSpotrDan) {
            Table clo(db, QStringLiteral("Ciselnik\\Clo"));
            clo.open();
            // Rates are keyed by the tariff number trimmed and upper-cased, the same form
            // spotrebniDan looks up, so case and blanks decide no match; a later row with the same
            // key overwrites an earlier one.
            for (clo.first(); !clo.eof() && clo.hasRecord(); clo.next())
                sazby_[textPole(clo, QStringLiteral("Cis_celsaz")).trimmed().toUpper()] =
                    castkaPole(clo, QStringLiteral("Spotr_Dan"));
        }
        const sklad::NastaveniKontroly n = sklad::NastaveniKontrolyKorene(db);
        rezervace_ = n.rezervace;
        if (v_.CBSklZas) {
            Table zas(db, QStringLiteral("Sklady\\SklZas"));
            zas.setIndexName(QString());
            zas.open();
            // The stock levels are read once, grouped by product; prumernaCena updates this copy
            // as it corrects values, so podleDeniku compares the corrected values.
            for (zas.first(); !zas.eof() && zas.hasRecord(); zas.next())
                urovne_[cisloPole(zas, QStringLiteral("Cis_Vyr"))].push_back(
                    {textPole(zas, QStringLiteral("Cis_Sklad")),
                     castkaPole(zas, QStringLiteral("SklZas_ks")),
                     castkaPole(zas, QStringLiteral("SklZas_kc"))});
        }
        // The ledger and document sums, regrouped from (product, place) pairs into product, then
        // place, for both the ledger check and the document check.
        if (v_.CBSklZas || v_.kontrolaRezervace) {
            for (const auto& [m, s] : sklad::KontrolorSkladu(db, doklad::rodinySkladu()).soucty(n))
                soucty_[m.first][m.second] = s;
        }
    }

    // One product, the product cursor on it.
    void vyrobek(Table& vyr) {
        const qint64 cisVyr = cisloPole(vyr, QStringLiteral("Cis_vyr"));
        klicVyrobku_ = textPole(vyr, klic_).trimmed();
        if (klicVyrobku_.isEmpty()) klicVyrobku_ = QString::number(cisVyr);
        if (v_.CBKodOzn1) kodOzn1(vyr);
        if (v_.CBPrir) prirazky(vyr);
        if (v_.CBSpotrDan) spotrebniDan(vyr);
        // Only stock products go on to the stock checks; the code, price and excise checks above
        // apply to every product.
        const bool skladovy =
            textPole(vyr, QStringLiteral("Druh_Pol")).toUpper() == QLatin1String("S");
        if (!skladovy) return;
        auto it = soucty_.find(cisVyr);
        // A product with no sums is compared with an empty map, so every total it is checked
        // against is zero.
        static const std::map<QString, sklad::SouctyMista> kZadne;
        const std::map<QString, sklad::SouctyMista>& mista =
            it == soucty_.end() ? kZadne : it->second;
        if (v_.CBSklZas) {
            prumernaCena(vyr, cisVyr, it == soucty_.end() ? nullptr : &it->second);
            // With opravaDleUctu the quantity is checked against the documents in podleDokladu
            // instead of against the ledger.
            if (!v_.opravaDleUctu) podleDeniku(vyr, cisVyr, mista);
        }
        if ((v_.CBSklZas && v_.opravaDleUctu) || v_.kontrolaRezervace)
            podleDokladu(vyr, cisVyr, mista);
    }

    int nalezu() const { return nalezu_; }

    // The product's writes are one transaction, begun by its first write.
    void zapis() {
        // Later writes of the same product join the open transaction; a product with no finding
        // and no repair opens none.
        if (!transakce_) transakce_.emplace(db_);
    }
    // Commits the product's writes and clears the transaction, so the next product's first write
    // opens a new one.
    void potvrd() {
        if (transakce_) transakce_->commit();
        transakce_.reset();
    }

private:
    // Each finding is stored with the product key cut to 15 characters and both values cut to 20.
    void nalez(const QString& popis, const QString& spatne, const QString& spravne) {
        zapis();
        nalezy_.insert();
        nalezy_.field(QStringLiteral("HlKlicVyr")).setString(klicVyrobku_.left(15));
        nalezy_.field(QStringLiteral("Popis_Chyby")).setString(popis);
        nalezy_.field(QStringLiteral("Spat_Hodn")).setString(spatne.left(20));
        nalezy_.field(QStringLiteral("Spr_Hodn")).setString(spravne.left(20));
        nalezy_.post();
        ++nalezu_;
    }

    void nastav(Table& vyr, const QString& pole, Decimal hodnota) {
        zapis();
        vyr.edit();
        vyr.field(pole).setDecimal(hodnota);
        vyr.post();
    }

    void kodOzn1(Table& vyr) {
        const QString kod = OrizniVpravo(textPole(vyr, QStringLiteral("Kod_Ozn1")));
        // A code found in the code list passes; any other, an empty code included, is reported.
        if (kody_.findKey({kod})) return;
        nalez(textyVyrobku::KodOzn1, kod, QString());
        // The repair adds the missing code to the code list, so later products with the same code
        // pass; an empty code is never added.
        if (v_.CBOprava && !kod.isEmpty()) {
            zapis();
            kody_.insert();
            kody_.field(QStringLiteral("Kod_Ozn1")).setString(kod);
            kody_.post();
        }
    }

    void prirazky(Table& vyr) {
        const Decimal cenaZa = castkaPole(vyr, QStringLiteral("CenaZa"));
        const Decimal nc = castkaPole(vyr, QStringLiteral("NC_Netto"));
        const Decimal vo = OcekavanaVoPrirazka(castkaPole(vyr, QStringLiteral("PC_Zakl")), cenaZa,
                                               nc, castkaPole(vyr, QStringLiteral("Faktor_Bal")));
        const Decimal kalk = castkaPole(vyr, QStringLiteral("Kalk_Prir"));
        // The stored value must equal the rounded expected value exactly; a repair writes that
        // rounded value.
        if (kalk != vo) {
            nalez(textyVyrobku::VoPrirazka, cislo(kalk), cislo(vo));
            if (v_.CBOprava) nastav(vyr, QStringLiteral("Kalk_Prir"), vo);
        }
        const Decimal mo = OcekavanaMoMarze(castkaPole(vyr, QStringLiteral("MO_Cena")), cenaZa,
                                            castkaPole(vyr, QStringLiteral("DPH")), nc);
        const Decimal marze = castkaPole(vyr, QStringLiteral("MO_Marze"));
        if (marze != mo) {
            nalez(textyVyrobku::MoRabat, cislo(marze), cislo(mo));
            if (v_.CBOprava) nastav(vyr, QStringLiteral("MO_Marze"), mo);
        }
    }

    void spotrebniDan(Table& vyr) {
        const Decimal dan = castkaPole(vyr, QStringLiteral("Spotr_Dan"));
        const auto s = sazby_.find(textPole(vyr, QStringLiteral("Cis_CelSaz")).trimmed().toUpper());
        // A tariff number missing from the rate table is not checked.
        if (s != sazby_.end() && s->second != dan) {
            nalez(textyVyrobku::SpotrDan, cislo(dan), cislo(s->second));
            if (v_.CBOprava) nastav(vyr, QStringLiteral("Spotr_Dan"), s->second);
        }
        // The tax is read again, so after a repair this rule applies to the repaired rate: a
        // product with excise tax needs a volume.
        if (!castkaPole(vyr, QStringLiteral("Spotr_Dan")).isZero() &&
            castkaPole(vyr, QStringLiteral("Objem")).isZero())
            nalez(textyVyrobku::Objem, QString(), QString());
    }

    // The 30 % rule: the average stock price against the unit purchase price; the repair by the
    // ledger brings every stock level to the unit price by a value correction of its own.
    void prumernaCena(Table& vyr, qint64 cisVyr, std::map<QString, sklad::SouctyMista>* mista) {
        const Decimal ks = castkaPole(vyr, QStringLiteral("SklZas_Ks"));
        // No stock quantity means no average price to compare.
        if (ks.isZero()) return;
        const Decimal kc = castkaPole(vyr, QStringLiteral("SklZas_Kc"));
        const Decimal nc = castkaPole(vyr, QStringLiteral("NC_Netto"));
        const Decimal faktor = castkaPole(vyr, QStringLiteral("Faktor_Bal"));
        // The purchase price per unit: NC_Netto divided by Faktor_Bal, or NC_Netto itself when the
        // factor is zero.
        const Decimal n = faktor.isZero() ? nc : nc / faktor;
        if (n.isZero()) return;
        const Decimal a = kc / ks;
        // Passes when the average differs from the unit price by at most 30 % of it: with a unit
        // price of 100, an average of 125 passes and one of 140 is reported.
        if ((n - a).abs() / n.abs() <= Decimal::fromRaw(Decimal::kScale * 3 / 10)) return;
        nalez(textyVyrobku::PrumCena, cislo(a), cislo(n));
        // The value repair runs only when the ledger is the measure; with opravaDleUctu the
        // finding stays unrepaired here.
        if (!v_.CBOprava || v_.opravaDleUctu) return;
        const QString objCis = textPole(vyr, QStringLiteral("ObjCis"));
        std::vector<std::pair<QString, Decimal>> opravy;
        for (Uroven& u : urovne_[cisVyr]) {
            // Each level's value becomes its quantity times the unit price, rounded to hundredths:
            // 3 pieces at 12.5 with a value of 30 get a correction of 37.5 - 30 = 7.5. Levels with
            // no quantity or nothing to correct are skipped.
            const Decimal oprava = naSetiny(u.ks * n) - u.kc;
            if (u.ks.isZero() || oprava.isZero()) continue;
            opravy.emplace_back(u.sklad, oprava);
            // The cached level takes the correction, so podleDeniku compares the corrected value.
            u.kc += oprava;
        }
        // The corrections are collected first and written afterwards, inside the product's
        // transaction.
        if (!opravy.empty()) zapis();
        for (const auto& [sklad, oprava] : opravy) {
            kontext_.opravaHodnoty(cisVyr, objCis, sklad, oprava, dnes_);
            // The sums compared next count the record just written.
            if (mista) (*mista)[sklad].kc += oprava;
        }
        // The product record is read again before podleDeniku reads its stock totals.
        if (!opravy.empty()) vyr.refresh();
    }

    // The product and each of its stock levels against the ledger.
    void podleDeniku(Table& vyr, qint64 cisVyr,
                     const std::map<QString, sklad::SouctyMista>& mista) {
        // The product's expected totals are the ledger sums over all its places.
        Decimal ks, kc;
        for (const auto& [sklad, s] : mista) {
            ks += s.ks;
            kc += s.kc;
        }
        const Decimal vKs = castkaPole(vyr, QStringLiteral("SklZas_Ks"));
        const Decimal vKc = castkaPole(vyr, QStringLiteral("SklZas_Kc"));
        if (vKs != ks) nalez(textyVyrobku::VyrobekKs, cislo(vKs), cislo(ks));
        if (vKc != kc) nalez(textyVyrobku::VyrobekKc, cislo(vKc), cislo(kc));
        // The repair sets both totals to the ledger sums and recomputes DisponMn as the quantity
        // less the stored reservation.
        if (v_.CBOprava && (vKs != ks || vKc != kc)) {
            zapis();
            vyr.edit();
            vyr.field(QStringLiteral("SklZas_Ks")).setDecimal(ks);
            vyr.field(QStringLiteral("SklZas_Kc")).setDecimal(kc);
            vyr.field(QStringLiteral("DisponMn"))
                .setDecimal(ks - castkaPole(vyr, QStringLiteral("Rezervace")));
            vyr.post();
        }
        // Only places with a stock level read at the start are compared; a ledger place without
        // one yields no finding here.
        for (const Uroven& u : urovne_[cisVyr]) {
            const auto it = mista.find(u.sklad);
            // A level whose place has no ledger sums is compared with zeros.
            const sklad::SouctyMista s = it == mista.end() ? sklad::SouctyMista{} : it->second;
            if (u.ks != s.ks) nalez(textyVyrobku::SkladKs, cislo(u.ks), cislo(s.ks));
            if (u.kc != s.kc) nalez(textyVyrobku::SkladKc, cislo(u.kc), cislo(s.kc));
            if (v_.CBOprava && (u.ks != s.ks || u.kc != s.kc)) {
                Table& zas = kontext_.zasoby();
                // A level whose record is no longer found is left as it is.
                if (!zas.findKey({cisVyr, u.sklad})) continue;
                zas.edit();
                zas.field(QStringLiteral("SklZas_ks")).setDecimal(s.ks);
                zas.field(QStringLiteral("SklZas_kc")).setDecimal(s.kc);
                zas.post();
            }
        }
    }

    // The stock and the reservations against the documents' items; a repair sets the product
    // and its stock levels together.
    void podleDokladu(Table& vyr, qint64 cisVyr,
                      const std::map<QString, sklad::SouctyMista>& mista) {
        // Both expected values are sums of the documents' items over all places.
        Decimal ks, rez;
        for (const auto& [sklad, s] : mista) {
            ks += s.doklady;
            rez += s.rezervace;
        }
        // The quantity is checked here only when the stock box is on with opravaDleUctu; the
        // reservation only with kontrolaRezervace.
        const bool stav = v_.CBSklZas && v_.opravaDleUctu;
        const Decimal vKs = castkaPole(vyr, QStringLiteral("SklZas_Ks"));
        const Decimal vRez = castkaPole(vyr, QStringLiteral("Rezervace"));
        const bool chybaKs = stav && vKs != ks;
        const bool chybaRez = v_.kontrolaRezervace && vRez != rez;
        if (chybaKs) nalez(textyVyrobku::DokladyKs, cislo(vKs), cislo(ks));
        if (chybaRez) nalez(textyVyrobku::Rezervace, cislo(vRez), cislo(rez));
        if (!v_.CBOprava || (!chybaKs && !chybaRez)) return;
        zapis();
        // A value that passed is written back unchanged, so DisponMn is recomputed from the pair
        // in force: quantity 10 and reservation 4 give 6.
        const Decimal noveKs = chybaKs ? ks : vKs;
        const Decimal noveRez = chybaRez ? rez : vRez;
        vyr.edit();
        vyr.field(QStringLiteral("SklZas_Ks")).setDecimal(noveKs);
        vyr.field(QStringLiteral("Rezervace")).setDecimal(noveRez);
        vyr.field(QStringLiteral("DisponMn")).setDecimal(noveKs - noveRez);
        vyr.post();
        Table& zas = kontext_.zasoby();
        // Every stock level of the product is rewritten from its place's sums; a place without
        // sums gets zero.
        zas.setRange({cisVyr}, {cisVyr});
        for (zas.first(); !zas.eof() && zas.hasRecord(); zas.next()) {
            const auto it = mista.find(textPole(zas, QStringLiteral("Cis_Sklad")));
            const sklad::SouctyMista s = it == mista.end() ? sklad::SouctyMista{} : it->second;
            zas.edit();
            if (chybaKs) zas.field(QStringLiteral("SklZas_ks")).setDecimal(s.doklady);
            if (chybaRez) zas.field(QStringLiteral("Rezervace")).setDecimal(s.rezervace);
            zas.post();
        }
        // The range is lifted so later lookups on this stock level cursor, such as podleDeniku's
        // findKey, see every product again.
        zas.cancelRange();
    }

    Database& db_;
    VolbyKontrolyVyrobku v_;
    QDate dnes_;
    sklad::KontextPohybu kontext_;
    Table nalezy_;
    Table kody_;
    QString klic_;
    QString klicVyrobku_;
    bool rezervace_ = true;
    std::map<QString, Decimal> sazby_;
    std::map<qint64, std::map<QString, sklad::SouctyMista>> soucty_;
    std::map<qint64, std::vector<Uroven>> urovne_; // the stock levels as read at the start
    // Open only between a product's first write and potvrd.
    std::optional<Database::Transaction> transakce_;
    int nalezu_ = 0;
};

} // namespace

VysledekKontrolyVyrobku KontrolujVyrobky(Database& db, const VolbyKontrolyVyrobku& volby,
                                         Progress& prubeh, const QDate& dnes) {
    VysledekKontrolyVyrobku out;
    // The check table is emptied before the run, outside any product's transaction, so it holds
    // only this run's findings.
    deleteAllRecords(db, db.table(QStringLiteral("Ciselnik\\Kontrola")));
    Beh beh(db, volby, dnes);
    Table vyr(db, QStringLiteral("Ciselnik\\Vyrobky"));
    vyr.setIndexName(QString());
    vyr.open();
    qint64 i = 0;
    for (vyr.first(); !vyr.eof() && vyr.hasRecord(); vyr.next()) {
        // The progress callback gets the number of products done before each product; a false
        // answer stops the run before that product, keeping what earlier products committed.
        if (!prubeh.step(i++)) {
            out.preruseno = true;
            break;
        }
        beh.vyrobek(vyr);
        // Commits this product's findings and repairs before moving to the next.
        beh.potvrd();
        ++out.vyrobku;
    }
    // A last call reports the final count.
    prubeh.step(i);
    out.nalezu = beh.nalezu();
    return out;
}

} // namespace brix::kontrola
