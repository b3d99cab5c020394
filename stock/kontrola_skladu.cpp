/*
 * Checks stock consistency and returns each disagreement as a Czech text. It compares stock
 * records with the ledger's sums, products with the sums of their warehouses, each family's posted
 * items with the ledger movements they must have, header totals with item sums, follow-up
 * documents with their sources, reservations with open documents, and number series with the
 * highest document numbers. KontrolorSkladu keeps the table cursors across runs, and each call
 * builds a new Kontrola, so the findings never carry over. In proved the order of steps matters:
 * the products, ledger sums and stock records read first are used by the later steps.
 */
#include "kontrola_skladu.h"

#include "database.h"
#include "datacis.h"
#include "table.h"

#include <map>
#include <memory>
#include <tuple>

namespace brix::sklad {

// A cursor per table read, kept between runs so that their statements stay prepared.
struct KontrolorSkladu::Kurzory {
    explicit Kurzory(Database& db) : db_(db) {}
    // Creates the cursor the first time a table is asked for. For an absent table it returns
    // nullptr and leaves a null entry, so the lookup is tried again on the next call.
    Table* tabulka(const QString& adresa) {
        auto& t = tabulky_[adresa];
        if (!t) {
            if (!db_.findTable(adresa)) return nullptr;
            t = std::make_unique<Table>(db_, adresa);
            t->setIndexName(QString());
        }
        // Reopens a cursor found inactive on a later call.
        if (!t->active()) t->open();
        return t.get();
    }
    Database& db_;
    std::map<QString, std::unique_ptr<Table>> tabulky_;
};

namespace {

// One record kept after its cursor has moved on (a header its items are checked against).
class Zaznam : public RecordSource {
public:
    // Copies every field value now, but field definitions, indexes and the source name are still
    // read from the live table, so that table must outlive the record. Writes are ignored.
    explicit Zaznam(const Table& t) : t_(&t) {
        hodnoty_.reserve(t.fieldCount());
        for (int i = 0; i < t.fieldCount(); ++i)
            hodnoty_.push_back(t.fieldValue(i));
    }
    int fieldCount() const override { return int(hodnoty_.size()); }
    const FieldDef& fieldDef(int i) const override { return t_->fieldDef(i); }
    int fieldIndex(const QString& name) const override { return t_->fieldIndex(name); }
    QVariant fieldValue(int i) const override { return hodnoty_[i]; }
    void setFieldValue(int, const QVariant&) override {}
    QString sourceName() const override { return t_->sourceName(); }

private:
    const Table* t_;
    QVector<QVariant> hodnoty_;
};

// Map key for a stock place, ordered by product and then warehouse.
struct Misto {
    qint64 cisVyr;
    QString sklad;
    bool operator<(const Misto& o) const {
        return cisVyr != o.cisVyr ? cisVyr < o.cisVyr : sklad < o.sklad;
    }
};

struct Soucty {
    Decimal ks, kc, rezervace;
};

QString cislo(Decimal d) {
    return d.toShortString();
}

QString misto(const Misto& m) {
    return QStringLiteral("výrobek %1, sklad \"%2\"").arg(m.cisVyr).arg(m.sklad);
}

// An empty state counts as "0". Upper-casing makes "s" match "S"; elsewhere "2" is treated as
// closed and anything else as open.
QString stavDokladu(const RecordSource& h) {
    const QString s = textPole(h, QStringLiteral("STAV")).toUpper();
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// A ledger record or an expected one, as they are compared.
struct Radek {
    qint64 porCis;
    QString smer;
    QString sklad;
    qint64 cisVyr;
    Decimal mnozstvi;
    bool operator<(const Radek& o) const {
        return std::tie(porCis, smer, sklad, cisVyr, mnozstvi) <
               std::tie(o.porCis, o.smer, o.sklad, o.cisVyr, o.mnozstvi);
    }
    bool operator==(const Radek& o) const = default;
    QString text() const {
        return QStringLiteral("položka %1 %2 sklad \"%3\" výrobek %4 množství %5")
            .arg(porCis)
            .arg(smer, sklad)
            .arg(cisVyr)
            .arg(cislo(mnozstvi));
    }
};

// An item as its follow-up copy must repeat it.
using KopiePolozky = std::tuple<qint64, qint64, Decimal, Decimal>;
// Item number, product, quantity and net price; a follow-up's items are compared with these as
// sorted lists.
KopiePolozky kopiePolozky(const RecordSource& p) {
    return {cisloPole(p, QStringLiteral("PorCis")), cisloPole(p, QStringLiteral("Cis_Vyr")),
            castkaPole(p, QStringLiteral("Mnozstvi")), castkaPole(p, QStringLiteral("PC_NettoC"))};
}

// The sub-records of every item of one table, read once per run.
class PodrizeneTabulky : public PodrizeneZaznamy {
public:
    // The first call for a table reads the whole table into memory, keyed by (Cis_Uctu, PorCis).
    // An absent table is cached as empty and is not looked up again. The cache lives as long as
    // one Kontrola.
    explicit PodrizeneTabulky(KontrolorSkladu::Kurzory& k) : k_(k) {}
    void prochazej(const QString& tabulka, qint64 cisUctu, qint64 porCis,
                   const std::function<void(const RecordSource&)>& f) override {
        auto it = tabulky_.find(tabulka);
        if (it == tabulky_.end()) {
            auto& zaznamy = tabulky_[tabulka];
            if (Table* t = k_.tabulka(tabulka))
                for (t->first(); !t->eof() && t->hasRecord(); t->next())
                    zaznamy[{cisloPole(*t, QStringLiteral("Cis_Uctu")),
                             cisloPole(*t, QStringLiteral("PorCis"))}]
                        .push_back(std::make_unique<Zaznam>(*t));
            it = tabulky_.find(tabulka);
        }
        const auto z = it->second.find({cisUctu, porCis});
        if (z == it->second.end()) return;
        for (const auto& zaznam : z->second)
            f(*zaznam);
    }

private:
    KontrolorSkladu::Kurzory& k_;
    std::map<QString, std::map<std::pair<qint64, qint64>, std::vector<std::unique_ptr<Zaznam>>>>
        tabulky_;
};

// One run of the checks. It holds references to the cursors and the family list, which the
// KontrolorSkladu methods keep alive for the run.
class Kontrola {
public:
    Kontrola(KontrolorSkladu::Kurzory& k, const std::vector<const RodinaDokladu*>& rodiny,
             const NastaveniKontroly& n)
        : k_(k), rodiny_(rodiny), n_(n), podrizene_(k) {
        np_.rezervace = n.rezervace;
        np_.klicVyrobku = n.klicVyrobku;
    }

    // The products, the stock records and the ledger must be read before the families, which use
    // vyrobky_ and denikDokladu_. The reservation check comes after the families have filled
    // rezervace_. Each family's own check runs last.
    QStringList proved() {
        nactiVyrobky();
        zasobyProtiDeniku();
        vyrobkyProtiZasobam();
        for (const RodinaDokladu* r : rodiny_)
            doklady(*r);
        if (n_.rezervace) rezervace();
        for (const RodinaDokladu* r : rodiny_)
            if (r->kontrolaRodiny) rozdily_ << r->kontrolaRodiny(k_.db_);
        return rozdily_;
    }

private:
    // Calls `f` for every record of the table, in primary-key order.
    template <typename F> void prochazej(const QString& tabulka, F f) {
        Table* t = k_.tabulka(tabulka);
        if (!t) return;
        for (t->first(); !t->eof() && t->hasRecord(); t->next())
            f(*t);
    }

    // Keyed by Cis_vyr; a duplicate number keeps the last record read.
    void nactiVyrobky() {
        prochazej(QStringLiteral("Ciselnik\\Vyrobky"), [&](const Table& v) {
            vyrobky_[cisloPole(v, QStringLiteral("Cis_vyr"))] = {
                castkaPole(v, QStringLiteral("SklZas_Ks")),
                castkaPole(v, QStringLiteral("SklZas_Kc")),
                castkaPole(v, QStringLiteral("Rezervace")),
                castkaPole(v, QStringLiteral("DisponMn")), skladova(v)};
        });
    }

public:
    // The product check's sums: the ledger, and the items of every family.
    SouctySkladu soucty() {
        // Computes the sums without comparing them. The products are read first because
        // pohybyPolozky looks up each item's product.
        nactiVyrobky();
        sectiDenik(false);
        for (const RodinaDokladu* r : rodiny_) {
            if (!r->pohyby) continue;
            Table* hlavicky = k_.tabulka(r->hlavicka);
            Table* polozky = k_.tabulka(r->polozky);
            if (!hlavicky || !polozky) continue;
            std::map<qint64, std::unique_ptr<Zaznam>> hlavicka;
            for (hlavicky->first(); !hlavicky->eof() && hlavicky->hasRecord(); hlavicky->next())
                hlavicka[cisloPole(*hlavicky, QStringLiteral("CIS_UCTU"))] =
                    std::make_unique<Zaznam>(*hlavicky);
            for (polozky->first(); !polozky->eof() && polozky->hasRecord(); polozky->next()) {
                const auto h = hlavicka.find(cisloPole(*polozky, QStringLiteral("CIS_UCTU")));
                // No Doklad is passed, so only doklady_ and rezervace_ are filled.
                pohybyPolozky(*r, h == hlavicka.end() ? nullptr : h->second.get(), *polozky,
                              nullptr);
            }
        }
        SouctySkladu out;
        for (const auto& [m, d] : denik_) {
            SouctyMista& s = out[{m.cisVyr, m.sklad}];
            s.ks = d.ks;
            s.kc = d.kc;
        }
        for (const auto& [m, d] : doklady_)
            out[{m.cisVyr, m.sklad}].doklady = d;
        // Reservations are reported only when the setting asks for them.
        if (n_.rezervace)
            for (const auto& [m, d] : rezervace_)
                out[{m.cisVyr, m.sklad}].rezervace = d;
        return out;
    }

private:
    // The ledger's sums per product and warehouse; with `sDoklady` also its records per
    // document, for the documents' comparison.
    void sectiDenik(bool sDoklady) {
        prochazej(QStringLiteral("Sklady\\SklPol"), [&](const Table& z) {
            // Only "V" subtracts; any other direction, empty included, adds. For example, a
            // receipt of 10 and an issue of 3 give ks 7.
            const QString smer = textPole(z, QStringLiteral("P_V")).toUpper();
            const int s = smer == QLatin1String("V") ? -1 : 1;
            const Radek r{cisloPole(z, QStringLiteral("PorCis")), smer,
                          textPole(z, QStringLiteral("Cis_Sklad")),
                          cisloPole(z, QStringLiteral("Cis_Vyr")),
                          castkaPole(z, QStringLiteral("Mnozstvi"))};
            Soucty& t = denik_[{r.cisVyr, r.sklad}];
            t.ks += Decimal(s) * r.mnozstvi;
            t.kc += Decimal(s) * castkaPole(z, QStringLiteral("SklCena"));
            // Per-document records, keyed by the upper-cased account kind and then the document
            // number, are kept only for proved's comparison.
            if (sDoklady)
                denikDokladu_[textPole(z, QStringLiteral("Druh_Uctu")).toUpper()]
                             [cisloPole(z, QStringLiteral("Cis_Uctu"))]
                                 .push_back(r);
        });
    }

    void zasobyProtiDeniku() {
        // Also fills denikDokladu_, which doklady() needs later.
        sectiDenik(true);
        const std::map<Misto, Soucty>& denik = denik_;
        prochazej(QStringLiteral("Sklady\\SklZas"), [&](const Table& z) {
            const Misto m{cisloPole(z, QStringLiteral("Cis_Vyr")),
                          textPole(z, QStringLiteral("Cis_Sklad"))};
            // A second record for the same place overwrites the first. zasoby_ is read again by
            // vyrobkyProtiZasobam and rezervace.
            Soucty& r = zasoby_[m];
            r.ks = castkaPole(z, QStringLiteral("SklZas_ks"));
            r.kc = castkaPole(z, QStringLiteral("SklZas_kc"));
            r.rezervace = castkaPole(z, QStringLiteral("Rezervace"));
            const auto it = denik.find(m);
            const Soucty d = it == denik.end() ? Soucty{} : it->second;
            if (r.ks != d.ks)
                rozdil(QStringLiteral("Zásoba (%1): množství %2, součet pohybů %3")
                           .arg(misto(m), cislo(r.ks), cislo(d.ks)));
            if (r.kc != d.kc)
                rozdil(QStringLiteral("Zásoba (%1): hodnota %2, součet pohybů %3")
                           .arg(misto(m), cislo(r.kc), cislo(d.kc)));
        });
        // A place found only in the ledger is reported only if its sums are not zero.
        for (const auto& [m, d] : denik)
            if (!zasoby_.count(m) && (!d.ks.isZero() || !d.kc.isZero()))
                rozdil(QStringLiteral("Zásoba (%1) chybí, součet pohybů %2 ks, %3 Kč")
                           .arg(misto(m), cislo(d.ks), cislo(d.kc)));
    }

    // Sums each product's stock places, then compares them with the product record.
    void vyrobkyProtiZasobam() {
        std::map<qint64, Soucty> soucty;
        for (const auto& [m, r] : zasoby_) {
            Soucty& s = soucty[m.cisVyr];
            s.ks += r.ks;
            s.kc += r.kc;
            s.rezervace += r.rezervace;
        }
        for (const auto& [cisVyr, v] : vyrobky_) {
            const auto it = soucty.find(cisVyr);
            const Soucty s = it == soucty.end() ? Soucty{} : it->second;
            const QString kdo = QStringLiteral("Výrobek %1").arg(cisVyr);
            if (v.ks != s.ks)
                rozdil(kdo + QStringLiteral(": zásoba %1 ks, součet skladů %2")
                                 .arg(cislo(v.ks), cislo(s.ks)));
            if (v.kc != s.kc)
                rozdil(kdo + QStringLiteral(": zásoba %1 Kč, součet skladů %2")
                                 .arg(cislo(v.kc), cislo(s.kc)));
            if (v.rezervace != s.rezervace)
                rozdil(kdo + QStringLiteral(": rezervace %1, součet skladů %2")
                                 .arg(cislo(v.rezervace), cislo(s.rezervace)));
            // The available quantity must equal stock minus reservations; for example, 10 in stock
            // with 3 reserved must show 7.
            if (v.dispon != v.ks - v.rezervace)
                rozdil(kdo + QStringLiteral(": disponibilní množství %1, má být %2")
                                 .arg(cislo(v.dispon), cislo(v.ks - v.rezervace)));
        }
        // Stock of an unknown product is reported only when it is not zero.
        for (const auto& [cisVyr, s] : soucty)
            if (!vyrobky_.count(cisVyr) && (!s.ks.isZero() || !s.kc.isZero()))
                rozdil(
                    QStringLiteral("Zásoba výrobku %1, který není v evidenci výrobků").arg(cisVyr));
    }

    // Headers and items of a family, each header with the items that follow it in key order.
    void doklady(const RodinaDokladu& r) {
        Table* hlavicky = k_.tabulka(r.hlavicka);
        Table* polozky = k_.tabulka(r.polozky);
        // A family whose header or item table is absent is skipped entirely.
        if (!hlavicky || !polozky) return;
        std::map<qint64, std::unique_ptr<Zaznam>> hlavicka;
        qint64 nejvyssi = 0;
        for (hlavicky->first(); !hlavicky->eof() && hlavicky->hasRecord(); hlavicky->next()) {
            const qint64 cis = cisloPole(*hlavicky, QStringLiteral("CIS_UCTU"));
            hlavicka[cis] = std::make_unique<Zaznam>(*hlavicky);
            nejvyssi = std::max(nejvyssi, cis);
        }
        std::map<qint64, Doklad> doklady;
        // An item whose document has no header still gets a Doklad and adds its sums, but the
        // header loop below never reports on it.
        for (polozky->first(); !polozky->eof() && polozky->hasRecord(); polozky->next()) {
            const qint64 cis = cisloPole(*polozky, QStringLiteral("CIS_UCTU"));
            const auto h = hlavicka.find(cis);
            const Zaznam* z = h == hlavicka.end() ? nullptr : h->second.get();
            polozka(r, z, *polozky, doklady[cis]);
        }
        std::map<qint64, QString> stavNavazneho;
        std::map<qint64, std::vector<KopiePolozky>> kopie;
        std::map<qint64, int> podrizeneNavazneho;
        podrizeneDokladu_.clear(); // counted per family: numbers repeat across families
        if (r.navaznost) {
            prochazej(r.navaznost->hlavicka, [&](const Table& t) {
                stavNavazneho[cisloPole(t, QStringLiteral("CIS_UCTU"))] = stavDokladu(t);
            });
            prochazej(r.navaznost->polozky, [&](const Table& t) {
                kopie[cisloPole(t, QStringLiteral("CIS_UCTU"))].push_back(kopiePolozky(t));
            });
            for (const auto& [z, do_] : r.navaznost->podrizene) {
                prochazej(do_, [&](const Table& t) {
                    ++podrizeneNavazneho[cisloPole(t, QStringLiteral("Cis_Uctu"))];
                });
                prochazej(z, [&](const Table& t) {
                    ++podrizeneDokladu_[cisloPole(t, QStringLiteral("Cis_Uctu"))];
                });
            }
        }
        // Creates an empty entry when the ledger has no records of this kind.
        std::map<qint64, std::vector<Radek>>& denik = denikDokladu_[QString(r.druhUctu)];
        for (const auto& [cis, z] : hlavicka) {
            Doklad& d = doklady[cis];
            const QString kdo = QStringLiteral("Doklad %1 %2").arg(r.druhUctu).arg(cis);
            const QString stav = stavDokladu(*z);
            // An open document must have no posted items.
            if (stav != QLatin1String("2"))
                for (qint64 porCis : d.zauctovane)
                    rozdil(
                        kdo +
                        QStringLiteral(": otevřený doklad má zaúčtovanou položku %1").arg(porCis));
            const auto it = denik.find(cis);
            std::vector<Radek> skutecne = it == denik.end() ? std::vector<Radek>{} : it->second;
            std::vector<Radek>& ocekavane = d.pohyby;
            // An open document expects no movements, so any ledger record it has is reported as
            // extra.
            if (stav != QLatin1String("2")) ocekavane.clear();
            std::sort(ocekavane.begin(), ocekavane.end());
            std::sort(skutecne.begin(), skutecne.end());
            // binary_search cannot see duplicates, so the size check catches them. For example,
            // two identical expected rows against one actual row report no missing or extra
            // movement, only "1 pohybů, má být 2".
            if (ocekavane != skutecne) {
                for (const Radek& x : ocekavane)
                    if (!std::binary_search(skutecne.begin(), skutecne.end(), x))
                        rozdil(kdo + QStringLiteral(": chybí pohyb ") + x.text());
                for (const Radek& x : skutecne)
                    if (!std::binary_search(ocekavane.begin(), ocekavane.end(), x))
                        rozdil(kdo + QStringLiteral(": navíc pohyb ") + x.text());
                if (ocekavane.size() != skutecne.size())
                    rozdil(kdo + QStringLiteral(": %1 pohybů, má být %2")
                                     .arg(skutecne.size())
                                     .arg(ocekavane.size()));
            }
            SouctyPolozek soucty(r.soucty);
            for (const auto& p : d.polozky)
                soucty.pridej(*p);
            for (size_t i = 0; i < r.soucty.size(); ++i) {
                const Decimal hodnota = castkaPole(*z, r.soucty[i].hlavicka);
                // Differences within kToleranceKontroloru are accepted.
                if ((hodnota - soucty.suma(i)).abs() > kToleranceKontroloru)
                    rozdil(kdo +
                           QStringLiteral(": %1 %2, součet položek %3")
                               .arg(r.soucty[i].hlavicka, cislo(hodnota), cislo(soucty.suma(i))));
            }
            if (r.navaznost)
                navazny(*r.navaznost, *z, kdo, stav, d, stavNavazneho, kopie, podrizeneNavazneho,
                        cis);
        }
        // Document 0 holds the value corrections of no document (KontextPohybu::opravaHodnoty).
        for (const auto& [cis, radky] : denik)
            if (cis != 0 && !hlavicka.count(cis))
                rozdil(QStringLiteral("Doklad %1 %2 neexistuje, v deníku má %3 pohybů")
                           .arg(r.druhUctu)
                           .arg(cis)
                           .arg(radky.size()));
        // stavNavazneho is ordered by number, so rbegin is the highest follow-up number.
        rada(r.typUctu, nejvyssi, QString(r.druhUctu));
        if (r.navaznost && !stavNavazneho.empty())
            rada(r.navaznost->typUctu, stavNavazneho.rbegin()->first, r.navaznost->hlavicka);
    }

    struct Doklad {
        std::vector<Radek> pohyby;      // what its posted items must have in the ledger
        std::vector<qint64> zauctovane; // its posted items
        std::vector<std::unique_ptr<Zaznam>> polozky; // its items, for the header's sums
        std::vector<KopiePolozky> kopie;              // what the follow-up must hold
    };

    // What one item adds to its document's expectations and to the reservations.
    void polozka(const RodinaDokladu& r, const Zaznam* hlavicka, const Table& p, Doklad& d) {
        // Items are kept only for families that have header sums to check.
        if (!r.soucty.empty()) d.polozky.push_back(std::make_unique<Zaznam>(p));
        d.kopie.push_back(kopiePolozky(p));
        pohybyPolozky(r, hlavicka, p, &d);
    }

    // What a stock item moves or reserves: unposted, its reservations; posted, its movements
    // into the documents' sums and, when a document is given, into what its ledger must hold.
    void pohybyPolozky(const RodinaDokladu& r, const Zaznam* hlavicka, const Table& p, Doklad* d) {
        // An unposted item adds only reservations, and only when it is a stock item with a known
        // product.
        if (!r.pohyby) return;
        const auto vyrobek = vyrobky_.find(cisloPole(p, QStringLiteral("Cis_Vyr")));
        if (neuctovana(p)) {
            if (!skladova(p) || vyrobek == vyrobky_.end()) return;
            for (const Pohyb& m : r.pohyby({hlavicka, p, np_, nullptr, nullptr}))
                if (!m.rezervace.isZero()) rezervace_[{m.cisVyr, m.sklad}] += m.rezervace;
            return;
        }
        const qint64 porCis = cisloPole(p, QStringLiteral("PorCis"));
        if (d) d->zauctovane.push_back(porCis);
        const std::vector<Pohyb> pohyby = r.pohyby({hlavicka, p, np_, nullptr, &podrizene_});
        // If any movement is not limited to stock products and the product is unknown, the whole
        // item is skipped.
        const bool polozkaSePohybuje = std::any_of(
            pohyby.begin(), pohyby.end(), [](const Pohyb& m) { return !m.jenSkladovyVyrobek; });
        if (polozkaSePohybuje && vyrobek == vyrobky_.end()) return;
        for (const Pohyb& m : pohyby) {
            if (m.jenSkladovyVyrobek) {
                const auto v = vyrobky_.find(m.cisVyr);
                // A movement limited to stock products counts only for a known product marked as
                // stock.
                if (v == vyrobky_.end() || !v->second.skladovy) continue;
            }
            if (d) d->pohyby.push_back({porCis, textSmeru(m.smer), m.sklad, m.cisVyr, m.mnozstvi});
            // Signed by direction, like the ledger sums, so doklady_ can be set against denik_ by
            // place.
            doklady_[{m.cisVyr, m.sklad}] += Decimal(znamenko(m.smer)) * m.mnozstvi;
        }
    }

    void navazny(const Navaznost& n, const Zaznam& h, const QString& kdo, const QString& stav,
                 Doklad& d, const std::map<qint64, QString>& stavNavazneho,
                 std::map<qint64, std::vector<KopiePolozky>>& kopie,
                 const std::map<qint64, int>& podrizeneNavazneho, qint64 cisDokladu) {
        // Only closed ("2") and cancelled ("S") documents are checked against their follow-up.
        if (stav != QLatin1String("2") && stav != QLatin1String("S")) return;
        const QString odkaz = textPole(h, n.poleOdkazu);
        bool ok = false;
        const qint64 cislo = odkaz.toLongLong(&ok);
        const auto stavN = ok ? stavNavazneho.find(cislo) : stavNavazneho.end();
        // A reference that is not a number, or names no follow-up, is reported only for a closed
        // document.
        if (stavN == stavNavazneho.end()) {
            if (stav == QLatin1String("2"))
                rozdil(kdo + QStringLiteral(": chybí navazující doklad \"%1\"").arg(odkaz));
            return;
        }
        std::vector<KopiePolozky>& jeho = kopie[cislo];
        const auto pocet = [](const std::map<qint64, int>& m, qint64 c) {
            const auto it = m.find(c);
            return it == m.end() ? 0 : it->second;
        };
        const int podrizeneJeho = pocet(podrizeneNavazneho, cislo);
        // A cancelled document needs a cancelled follow-up with no items and no sub-records.
        if (stav == QLatin1String("S")) {
            if (stavN->second != QLatin1String("S") || !jeho.empty() || podrizeneJeho != 0)
                rozdil(kdo + QStringLiteral(": navazující doklad %1 není stornován").arg(cislo));
            return;
        }
        // When sPolozkami says the header carries no items over, the follow-up must have none.
        if (n.sPolozkami && !n.sPolozkami(h)) d.kopie.clear();
        std::sort(jeho.begin(), jeho.end());
        std::sort(d.kopie.begin(), d.kopie.end());
        if (jeho != d.kopie)
            rozdil(kdo + QStringLiteral(": položky navazujícího dokladu %1 nesouhlasí (%2 a %3)")
                             .arg(cislo)
                             .arg(d.kopie.size())
                             .arg(jeho.size()));
        // A document with no expected copies has no sub-records to carry over, so the follow-up
        // must have none either.
        const int mojePodrizene = d.kopie.empty() ? 0 : pocet(podrizeneDokladu_, cisDokladu);
        if (podrizeneJeho != mojePodrizene)
            rozdil(kdo + QStringLiteral(": navazující doklad %1 má %2 přirážek, má mít %3")
                             .arg(cislo)
                             .arg(podrizeneJeho)
                             .arg(mojePodrizene));
    }

    void rezervace() {
        // Compared exactly, unlike the header sums.
        for (const auto& [m, r] : zasoby_) {
            const auto it = rezervace_.find(m);
            const Decimal ocekavana = it == rezervace_.end() ? Decimal() : it->second;
            if (r.rezervace != ocekavana)
                rozdil(QStringLiteral("Zásoba (%1): rezervace %2, otevřené doklady %3")
                           .arg(misto(m), cislo(r.rezervace), cislo(ocekavana)));
        }
        for (const auto& [m, d] : rezervace_)
            if (!zasoby_.count(m) && !d.isZero())
                rozdil(QStringLiteral("Zásoba (%1) chybí, otevřené doklady rezervují %2")
                           .arg(misto(m), cislo(d)));
    }

    // The series table is read once per run, on the first call, keyed by upper-cased type. The
    // proposed first number must be above the highest used one: with the highest at 120, a PrvCis
    // of 120 is reported and 121 is not.
    void rada(const QString& typ, qint64 nejvyssi, const QString& kdo) {
        // A family with no documents has no number to check.
        if (nejvyssi <= 0) return;
        if (rady_.empty())
            prochazej(QStringLiteral("Ciselnik\\Cis_uctu"), [&](const Table& z) {
                rady_[textPole(z, QStringLiteral("Typ_Uctu")).toUpper()] =
                    cisloPole(z, QStringLiteral("PrvCis"));
            });
        const auto it = rady_.find(typ.toUpper());
        if (it == rady_.end()) return; // a type without a series proposes no numbers
        if (it->second <= nejvyssi)
            rozdil(QStringLiteral("Číselná řada %1 nabízí %2, doklady %3 mají již číslo %4")
                       .arg(typ)
                       .arg(it->second)
                       .arg(kdo)
                       .arg(nejvyssi));
    }

    void rozdil(const QString& text) { rozdily_ << text; }

    struct Vyrobek {
        Decimal ks, kc, rezervace, dispon;
        bool skladovy = false;
    };

    KontrolorSkladu::Kurzory& k_;
    const std::vector<const RodinaDokladu*>& rodiny_;
    NastaveniKontroly n_;
    NastaveniPohybu np_;
    PodrizeneTabulky podrizene_;
    std::map<qint64, int> podrizeneDokladu_; // the sub-records of a family's items, per document
    QStringList rozdily_;
    std::map<qint64, Vyrobek> vyrobky_;
    std::map<Misto, Soucty> zasoby_;
    std::map<Misto, Soucty> denik_;    // the ledger's sums
    std::map<Misto, Decimal> doklady_; // what the posted items move
    std::map<Misto, Decimal> rezervace_;
    // The ledger's records by upper-cased account kind, then document number.
    std::map<QString, std::map<qint64, std::vector<Radek>>> denikDokladu_;
    std::map<QString, qint64> rady_;
};

} // namespace

// Takes the family pointers by value; the families themselves must outlive this object.
KontrolorSkladu::KontrolorSkladu(Database& db, std::vector<const RodinaDokladu*> rodiny)
    : db_(db), rodiny_(std::move(rodiny)), kurzory_(std::make_unique<Kurzory>(db)) {}

KontrolorSkladu::~KontrolorSkladu() = default;

QStringList KontrolorSkladu::proved(const NastaveniKontroly& nastaveni) {
    // A new Kontrola per call, so only the prepared cursors are shared between runs.
    return Kontrola(*kurzory_, rodiny_, nastaveni).proved();
}

SouctySkladu KontrolorSkladu::soucty(const NastaveniKontroly& nastaveni) {
    return Kontrola(*kurzory_, rodiny_, nastaveni).soucty();
}

QStringList KontrolaSkladu(Database& db, const std::vector<const RodinaDokladu*>& rodiny,
                           const NastaveniKontroly& nastaveni) {
    // One-shot form: its cursors are created for this call and dropped after it.
    return KontrolorSkladu(db, rodiny).proved(nastaveni);
}

NastaveniKontroly NastaveniKontrolyKorene(Database& db) {
    NastaveniKontroly n;
    // Only the reservation setting is read, and only if the settings table exists; otherwise the
    // defaults of NastaveniKontroly stand.
    if (db.findTable(QStringLiteral("Nastaven\\Nast_Pr"))) {
        Table t(db, QStringLiteral("Nastaven\\Nast_Pr"));
        n.rezervace = nactiNastaveniTabulky(t).REZERVACE;
    }
    return n;
}

QStringList KontrolaSkladu(Database& db, const std::vector<const RodinaDokladu*>& rodiny) {
    return KontrolaSkladu(db, rodiny, NastaveniKontrolyKorene(db));
}

} // namespace brix::sklad
