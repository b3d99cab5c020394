#include "zauctovani.h"

#include "number_series.h"
#include "storage_messages.h"
#include "titulky.h"

#include <QDateTime>

#include <map>
#include <set>

namespace brix::sklad {

namespace {

// Removes a key range when the scope ends, whatever happens.
struct BezRozsahu {
    Table& t;
    ~BezRozsahu() {
        try {
            if (t.active()) {
                t.cancel();
                t.cancelRange();
            }
        } catch (...) {
        }
    }
};

// The bookmarks of the records in sight, in order: the loops below edit and post records, and
// go back to each by its bookmark.
std::vector<Table::Bookmark> zalozky(Table& t) {
    return t.bookmarks();
}

void nastavStav(Table& t, const QString& stav) {
    t.edit();
    t.field(QStringLiteral("STAV")).setString(stav);
    t.post();
}

// Every field of `z` that `do_` has too (names compared ignoring case), except the ones left out.
void kopirujPole(const Table& z, Table& do_, const QStringList& krome = {}) {
    for (int i = 0; i < z.fieldCount(); ++i) {
        if (z.isCalculated(i)) continue;
        const QString& jmeno = z.fieldDef(i).name;
        if (krome.contains(jmeno, Qt::CaseInsensitive)) continue;
        const int j = do_.fieldIndex(jmeno);
        if (j < 0 || do_.isCalculated(j)) continue;
        do_.setFieldValue(j, z.fieldValue(i));
    }
}

void nastavPole(Table& t, const QString& pole, const QVariant& hodnota) {
    const int i = t.fieldIndex(pole);
    if (i >= 0) t.setFieldValue(i, hodnota);
}

QDate datumPole(const RecordSource& h, const QString& pole) {
    const int i = h.fieldIndex(pole);
    if (i < 0) return {};
    const QVariant v = h.fieldValue(i);
    if (v.isNull()) return {};
    return v.toDateTime().isValid() ? v.toDateTime().date() : v.toDate();
}

} // namespace

QString stavHlavicky(const RecordSource& hlavicka) {
    const QString s = textPole(hlavicka, QStringLiteral("STAV")).toUpper();
    return s.isEmpty() ? QStringLiteral("0") : s;
}

struct Zauctovani::Doklad {
    int cisUctu = 0;
    Table& h;
    Table& p;
    QDate datum;
    // The items' movements as the price check worked them out, by the item's bookmark, with
    // what the family said of them: the posting takes them instead of asking the family again
    // (the engine writes none of an item's own fields or sub-records before posting it).
    struct PohybyPolozky {
        std::vector<Pohyb> pohyby;
        std::vector<Zprava> zpravy;
    };
    std::map<Table::Bookmark, PohybyPolozky> spocitane;
};

bool zapornaCena(const RecordSource& polozka, const std::vector<Pohyb>& pohyby) {
    if (pohyby.empty()) return false; // moves no stock
    for (const Pohyb& p : pohyby)
        if (p.jednotkovaHodnota.raw() < 0) return true;
    return castkaPole(polozka, QStringLiteral("Cena_Zobr")).raw() < 0;
}

QString TextZaporneCeny(qint64 porCis, const QString& nazev) {
    return QStringLiteral("Položka %1 „%2“ má zápornou cenu. Vrácení zboží se zadává záporným "
                          "množstvím, ne zápornou cenou.")
        .arg(porCis)
        .arg(nazev.trimmed());
}

Zauctovani::Zauctovani(KontextPohybu& kontext, const RodinaDokladu& rodina)
    : k_(kontext), r_(rodina) {}

bool Zauctovani::cenyPolozek(Doklad& d, VysledekPohybu& v) {
    for (d.p.first(); !d.p.eof() && d.p.hasRecord(); d.p.next()) {
        Doklad::PohybyPolozky x;
        x.pohyby = k_.pohybyPolozky(r_, &d.h, d.p, &x.zpravy);
        const bool zaporna = zapornaCena(d.p, x.pohyby);
        d.spocitane[d.p.bookmark()] = std::move(x);
        if (!zaporna) continue;
        // The item by its number and name (its product key when it has no name).
        QString nazev = textPole(d.p, QStringLiteral("Nazev"));
        if (nazev.isEmpty()) nazev = textPole(d.p, k_.nastaveni().klicVyrobku);
        v.vysledek = Vysledek::ZapornaCena;
        v.zpravy.push_back(Zprava{caption::Chyba,
                                  TextZaporneCeny(cisloPole(d.p, QStringLiteral("PorCis")), nazev) +
                                      QStringLiteral(" Doklad nebude uzavřen.")});
        return false;
    }
    return true;
}

VysledekPohybu Zauctovani::proved(int cisUctu,
                                  const std::function<void(Doklad&, VysledekPohybu&)>& akce,
                                  ZpravaPohybu selhani) {
    VysledekPohybu v;
    Table* vadna = nullptr;
    k_.zrusUpravy();
    try {
        Database::Transaction tr(k_.databaze());
        Table& h = k_.tabulka(r_.hlavicka);
        Table& p = k_.tabulka(r_.polozky);
        BezRozsahu a{h}, b{p};
        h.cancelRange();
        if (!h.findKey({cisUctu})) {
            v.vysledek = Vysledek::Nenalezen;
            v.zpravy.push_back(
                zpravaPohybu(ZpravaPohybu::DokladNeexistuje, {QString::number(cisUctu)}));
            return v;
        }
        p.setRange({cisUctu}, {cisUctu});
        Doklad d{cisUctu, h, p, datumPole(h, r_.polePlneni), {}};
        akce(d, v);
        if (!v.ok()) return v; // the transaction rolls back
        tr.commit();
    } catch (const StorageError& e) {
        k_.zrusUpravy();
        v = VysledekPohybu();
        v.vysledek = Vysledek::ChybaUlozeni;
        v.chyba = e;
        if (!e.table().isEmpty() && k_.databaze().findTable(e.table()))
            vadna = &k_.tabulka(e.table());
        std::optional<StorageMessage> m;
        if (vadna) m = storageErrorMessage(e, *vadna);
        v.zpravy.push_back(m ? Zprava{m->caption, m->text} : Zprava{caption::Chyba, e.message()});
        v.zpravy.push_back(zpravaPohybu(selhani));
    }
    return v;
}

VysledekPohybu Zauctovani::uzavri(int cisUctu, const QString& ocekavanyStav) {
    const QString ocekavany =
        ocekavanyStav.trimmed().isEmpty() ? QStringLiteral("0") : ocekavanyStav.trimmed().toUpper();
    return proved(
        cisUctu,
        [&](Doklad& d, VysledekPohybu& v) {
            const QString stav = stavHlavicky(d.h);
            if (stav != ocekavany) {
                v.vysledek = Vysledek::ZmenenyStav;
                v.zpravy.push_back(zpravaPohybu(ZpravaPohybu::ZmenenyStav));
                return;
            }
            if (!cenyPolozek(d, v)) return;
            if (stav == QLatin1String("2")) {
                if (!r_.oprava) {
                    v.vysledek = Vysledek::JizUzavren;
                    v.zpravy.push_back(zpravaPohybu(r_.jizUzavren));
                    return;
                }
                v.oprava = true;
                oprava(d, v);
            } else {
                uzavreni(d, v);
            }
            if (v.ok()) krokRodiny(d, v, r_.poUzavreni);
        },
        ZpravaPohybu::UzavreniSelhalo);
}

VysledekPohybu Zauctovani::stornuj(int cisUctu) {
    return proved(
        cisUctu,
        [&](Doklad& d, VysledekPohybu& v) {
            if (!r_.storno) {
                v.vysledek = Vysledek::BezStorna;
                v.zpravy.push_back(zpravaPohybu(ZpravaPohybu::BezStorna));
                return;
            }
            if (stavHlavicky(d.h) != QLatin1String("2")) {
                v.vysledek = Vysledek::NeniUzavren;
                v.zpravy.push_back(zpravaPohybu(ZpravaPohybu::NeniUzavren));
                return;
            }
            storno(d, v);
            krokRodiny(d, v, r_.poStornu);
        },
        ZpravaPohybu::StornoSelhalo);
}

// The family's own step, on the header as it has been written.
void Zauctovani::krokRodiny(Doklad& d, VysledekPohybu& v,
                            const std::function<void(KrokRodiny&)>& krok) {
    if (!krok) return;
    if (!d.h.findKey({d.cisUctu}))
        throw StorageError(StorageErrorKind::NotFound,
                           QStringLiteral("Hlavička dokladu nebyla nalezena"), d.h.def().address());
    int cislo = v.cisloNavazneho;
    if (!cislo && r_.navaznost) cislo = int(cisloPole(d.h, r_.navaznost->poleOdkazu));
    KrokRodiny k{k_, d.h, cislo, v.zpravy};
    krok(k);
}

// ---- closing ----------------------------------------------------------------------------------

void Zauctovani::uzavreni(Doklad& d, VysledekPohybu& v) {
    int cislo = 0;
    if (r_.navaznost && !cisloNavazneho(d, v, &cislo)) return;
    // The items in their order; marking one posted keeps the walk's place.
    for (d.p.first(); !d.p.eof() && d.p.hasRecord(); d.p.next()) {
        if (!neuctovana(d.p)) continue;
        if (zauctujPolozku(d, v)) {
            d.p.edit();
            d.p.field(QStringLiteral("Stav")).setString(QStringLiteral("V"));
            d.p.post();
        }
    }
    d.h.edit();
    d.h.field(QStringLiteral("STAV")).setString(QStringLiteral("2"));
    if (r_.navaznost) {
        const Navaznost& n = *r_.navaznost;
        d.h.field(n.poleOdkazu).setString(QString::number(cislo));
        if (!n.poleZnacky.isEmpty()) d.h.field(n.poleZnacky).setBoolean(true);
        vytvorNavazny(d, cislo);
        v.cisloNavazneho = cislo;
    }
    d.h.post();
}

// Posts the current item: false when its product is missing (it stays unposted).
bool Zauctovani::zauctujPolozku(Doklad& d, VysledekPohybu& v) {
    std::vector<Pohyb> pohyby;
    if (const auto x = d.spocitane.find(d.p.bookmark()); x != d.spocitane.end()) {
        pohyby = std::move(x->second.pohyby);
        v.zpravy.insert(v.zpravy.end(), x->second.zpravy.begin(), x->second.zpravy.end());
        d.spocitane.erase(x);
    } else {
        pohyby = k_.pohybyPolozky(r_, &d.h, d.p, &v.zpravy);
    }
    if (pohyby.empty()) return true; // nothing to post: a text line, not a stock item
    const qint64 cisVyr = cisloPole(d.p, QStringLiteral("Cis_Vyr"));
    const auto chybi = [&](const QString& klic) {
        v.zpravy.push_back(
            zpravaPohybu(r_.chybiVyrobek, {r_.chybiVyrobek == ZpravaPohybu::NenalezenVyrobek
                                               ? textPole(d.p, QStringLiteral("Cis_Vyr"))
                                               : klic}));
    };
    const bool maPohybPolozky = std::any_of(pohyby.begin(), pohyby.end(),
                                            [](const Pohyb& p) { return !p.jenSkladovyVyrobek; });
    if (maPohybPolozky && !k_.najdiVyrobek(cisVyr)) {
        chybi(textPole(d.p, k_.nastaveni().klicVyrobku));
        v.neuctovane.push_back(int(cisloPole(d.p, QStringLiteral("PorCis"))));
        return false;
    }
    const qint64 porCis = cisloPole(d.p, QStringLiteral("PorCis"));
    for (const Pohyb& p : pohyby) {
        if (p.jenSkladovyVyrobek && !k_.skladovyVyrobek(p.cisVyr)) {
            // A component whose product is gone is told; one that is no stock item moves nothing.
            if (!k_.najdiVyrobek(p.cisVyr))
                chybi(p.objCis.isEmpty() ? QString::number(p.cisVyr) : p.objCis);
            continue;
        }
        k_.zapisDoDeniku(r_.druhUctu, d.cisUctu, porCis, p, zauctujPohyb(p, true), d.datum);
    }
    return true;
}

// The movement into its stock level and its product's totals; answers the value posted. An
// open item reserved what it now takes: with `bezRezervace` that reservation goes too.
Decimal Zauctovani::zauctujPohyb(const Pohyb& p, bool bezRezervace) {
    const Decimal hodnota = k_.ocenPohyb(p);
    const int s = znamenko(p.smer);
    const Decimal rezervace = bezRezervace && k_.nastaveni().rezervace ? -p.rezervace : Decimal();
    k_.pridejNaSklad(p.cisVyr, p.objCis, p.sklad, Decimal(s) * p.mnozstvi, Decimal(s) * hodnota,
                     rezervace);
    return hodnota;
}

// ---- correction -------------------------------------------------------------------------------

namespace {

// An item as the correction read it: the item loop reads each once, and goes back to the item
// by its bookmark only to post it or to change it.
class KopiePolozky : public RecordSource {
public:
    explicit KopiePolozky(Table& t) : t_(&t), zalozka_(t.bookmark()) {
        hodnoty_.reserve(t.fieldCount());
        for (int i = 0; i < t.fieldCount(); ++i)
            hodnoty_.push_back(t.fieldValue(i));
    }
    Table::Bookmark zalozka() const { return zalozka_; }
    int fieldCount() const override { return int(hodnoty_.size()); }
    const FieldDef& fieldDef(int index) const override { return t_->fieldDef(index); }
    int fieldIndex(const QString& name) const override { return t_->fieldIndex(name); }
    QVariant fieldValue(int index) const override { return hodnoty_.value(index); }
    void setFieldValue(int, const QVariant&) override {
        throw StorageError(StorageErrorKind::Other, QStringLiteral("Kopie položky je jen ke čtení"),
                           t_->def().address());
    }
    QString sourceName() const override { return t_->sourceName(); }

private:
    Table* t_;
    Table::Bookmark zalozka_;
    QVector<QVariant> hodnoty_;
};

// Positions the items on an item read before, which must still be there.
void naPolozku(Table& p, const KopiePolozky& k) {
    if (!p.gotoBookmark(k.zalozka()))
        throw StorageError(StorageErrorKind::NotFound,
                           QStringLiteral("Položka dokladu nebyla nalezena"), p.def().address());
}

} // namespace

std::map<qint64, std::vector<ZaznamDeniku>> zaznamyDokladu(Table& denik, QChar druh,
                                                           qint64 cisUctu) {
    std::map<qint64, std::vector<ZaznamDeniku>> out;
    denik.setRange({QString(druh), cisUctu}, {QString(druh), cisUctu});
    for (; !denik.eof() && denik.hasRecord(); denik.next()) {
        ZaznamDeniku z{denik.bookmark(),
                       smerZaznamu(denik),
                       cisloPole(denik, QStringLiteral("Cis_Vyr")),
                       textPole(denik, QStringLiteral("Cis_Sklad")),
                       castkaPole(denik, QStringLiteral("Mnozstvi")),
                       castkaPole(denik, QStringLiteral("SklCena")),
                       castkaPole(denik, QStringLiteral("PCena")),
                       textPole(denik, QStringLiteral("P_V")).trimmed().toUpper() ==
                           QLatin1String("O")};
        out[cisloPole(denik, QStringLiteral("PorCis"))].push_back(std::move(z));
    }
    return out;
}

void naZaznam(Table& denik, const ZaznamDeniku& z) {
    if (!denik.gotoBookmark(z.zalozka))
        throw StorageError(StorageErrorKind::NotFound,
                           QStringLiteral("Záznam skladového deníku nebyl nalezen"),
                           denik.def().address());
}

void Zauctovani::oprava(Doklad& d, VysledekPohybu& v) {
    Table& denik = k_.denik();
    BezRozsahu bez{denik};
    const Decimal krok = k_.nastaveni().krokSkladKarty;
    const std::map<qint64, std::vector<ZaznamDeniku>> zaznamy =
        zaznamyDokladu(denik, r_.druhUctu, d.cisUctu);
    std::vector<KopiePolozky> polozkyDokladu;
    for (d.p.first(); !d.p.eof() && d.p.hasRecord(); d.p.next())
        polozkyDokladu.emplace_back(d.p);
    for (const KopiePolozky& pol : polozkyDokladu) {
        const qint64 porCis = cisloPole(pol, QStringLiteral("PorCis"));
        const std::vector<Pohyb> nove = k_.pohybyPolozky(r_, &d.h, pol, nullptr);
        const auto polozky = zaznamy.find(porCis);
        if (polozky == zaznamy.end()) {
            // An item the closing left unposted (its product was missing) is posted now.
            if (neuctovana(pol)) {
                naPolozku(d.p, pol);
                if (!zauctujPolozku(d, v)) continue;
            } else if (!nove.empty()) {
                v.zpravy.push_back(
                    zpravaPohybu(ZpravaPohybu::NenalezenaPolozka, {QString::number(porCis)}));
            }
        } else {
            // Each old record is paired with the item's movement in its direction (a transfer
            // item has one out of its warehouse and one into the target).
            const std::vector<Pohyb> rezervace = k_.rezervacePolozky(r_, &d.h, pol);
            std::vector<bool> pouzity(nove.size(), false);
            for (const ZaznamDeniku& z : polozky->second) {
                const int s = znamenko(z.smer);
                const auto chybiRadek = [&] {
                    v.zpravy.push_back(
                        zpravaPohybu(ZpravaPohybu::NovaVetaZasoby, {QString::number(z.cisVyr)}));
                };
                size_t i = 0;
                while (i < nove.size() && (pouzity[i] || nove[i].smer != z.smer))
                    ++i;
                const Pohyb* p = i < nove.size() ? &nove[i] : nullptr;
                Decimal hodnota;
                if (p) {
                    pouzity[i] = true;
                    hodnota = HodnotaOpravy(z.mnozstvi, z.hodnota, p->mnozstvi,
                                            p->jednotkovaHodnota, krok);
                }
                if (p && p->cisVyr == z.cisVyr && p->sklad == z.sklad) {
                    // The old figures out and the new in, on the same stock level at once.
                    if (!k_.pridejNaSklad(z.cisVyr, p->objCis, z.sklad,
                                          Decimal(s) * (p->mnozstvi - z.mnozstvi),
                                          Decimal(s) * (hodnota - z.hodnota), Decimal()))
                        chybiRadek();
                } else {
                    if (!k_.pridejNaSklad(z.cisVyr, textPole(pol, QStringLiteral("ObjCis")),
                                          z.sklad, Decimal(-s) * z.mnozstvi,
                                          Decimal(-s) * z.hodnota, Decimal()))
                        chybiRadek();
                    if (p)
                        k_.pridejNaSklad(p->cisVyr, p->objCis, p->sklad, Decimal(s) * p->mnozstvi,
                                         Decimal(s) * hodnota, Decimal());
                }
                naZaznam(denik, z);
                if (!p) {
                    denik.remove(); // the item no longer moves stock this way
                    continue;
                }
                k_.zapisDoDeniku(r_.druhUctu, d.cisUctu, porCis, *p, hodnota, d.datum, true);
            }
            for (size_t i = 0; i < nove.size(); ++i)
                if (!pouzity[i])
                    k_.zapisDoDeniku(r_.druhUctu, d.cisUctu, porCis, nove[i],
                                     zauctujPohyb(nove[i], false), d.datum);
            k_.ZmenaRezervace(rezervace, {});
        }
        if (neuctovana(pol)) {
            naPolozku(d.p, pol);
            d.p.edit();
            d.p.field(QStringLiteral("Stav")).setString(QStringLiteral("V"));
            d.p.post();
        }
    }
}

// ---- reversal ---------------------------------------------------------------------------------

void Zauctovani::storno(Doklad& d, VysledekPohybu& v) {
    Table& denik = k_.denik();
    BezRozsahu bez{denik};
    // Every record of the document, whatever its item number (items run to 32767).
    denik.setRange({QString(r_.druhUctu), d.cisUctu}, {QString(r_.druhUctu), d.cisUctu});
    denik.first();
    while (!denik.isEmpty()) {
        const qint64 cisVyr = cisloPole(denik, QStringLiteral("Cis_Vyr"));
        const QString sklad = textPole(denik, QStringLiteral("Cis_Sklad"));
        const int s = znamenko(smerZaznamu(denik));
        const Decimal mn = castkaPole(denik, QStringLiteral("Mnozstvi"));
        const Decimal kc = castkaPole(denik, QStringLiteral("SklCena"));
        const Table::Bookmark zaznam = denik.bookmark();
        if (!k_.najdiVyrobek(cisVyr)) {
            QString klic = QString::number(cisVyr);
            if (d.p.findKey({d.cisUctu, cisloPole(denik, QStringLiteral("PorCis"))}))
                klic = textPole(d.p, k_.nastaveni().klicVyrobku);
            v.zpravy.push_back(zpravaPohybu(ZpravaPohybu::NeniVEvidenci, {klic}));
        } else {
            // A stock row gone meanwhile is made again with what the reversal gives back, so
            // that the product's totals still equal the sum of its rows.
            k_.pridejNaSklad(cisVyr, textPole(k_.vyrobky(), QStringLiteral("ObjCis")), sklad,
                             Decimal(-s) * mn, Decimal(-s) * kc, Decimal());
        }
        denik.gotoBookmark(zaznam);
        denik.remove();
    }
    // The items are open again and reserve again.
    for (Table::Bookmark b : zalozky(d.p)) {
        d.p.gotoBookmark(b);
        if (!neuctovana(d.p)) {
            d.p.edit();
            d.p.field(QStringLiteral("Stav")).setString(QStringLiteral("P"));
            d.p.post();
        }
        k_.ZmenaRezervace({}, k_.rezervacePolozky(r_, &d.h, d.p));
    }
    if (r_.navaznost) stornujNavazny(d, v);
    nastavStav(d.h, QStringLiteral("S"));
}

// ---- the follow-up document -------------------------------------------------------------------

// The follow-up's number: after a reversal the one it had, else the next free one of its own
// series, asked with the first kind of its own type (the document's kind when its type has none).
bool Zauctovani::cisloNavazneho(Doklad& d, VysledekPohybu& v, int* cislo) {
    const Navaznost& n = *r_.navaznost;
    Table& navazne = k_.tabulka(n.hlavicka);
    if (stavHlavicky(d.h) == QLatin1String("S")) {
        const QString text = textPole(d.h, n.poleOdkazu);
        bool ok = false;
        const int puvodni = text.toInt(&ok);
        if (ok && navazne.findKey({puvodni})) {
            *cislo = puvodni;
            return true;
        }
        v.zpravy.push_back(zpravaPohybu(n.nenalezenPriUzavreni, {text}));
    }
    QString druh;
    Table& druhy = k_.tabulka(QStringLiteral("Ciselnik\\Druhy_uctu"));
    druhy.setRange({n.typUctu}, {n.typUctu});
    druhy.first();
    if (druhy.hasRecord()) druh = textPole(druhy, QStringLiteral("Druh"));
    druhy.cancelRange();
    if (druh.isEmpty()) druh = textPole(d.h, QStringLiteral("DRUH"));
    Table& rady = k_.tabulka(QStringLiteral("Ciselnik\\Cis_uctu"));
    const qint64 c = VolneCisloUctu(rady, n.typUctu, druh, &navazne, [&v, &n](qint64) {
        v.zpravy.push_back(zpravaPohybu(n.obsazene));
    });
    if (c < 0) {
        v.vysledek = Vysledek::ChybiRada;
        v.zpravy = {zpravaPohybu(ZpravaPohybu::ChybiRada, {n.typUctu, druh})};
        return false;
    }
    // The number is the reversal's only link to the follow-up: one that its field would cut is
    // refused (the series' number taken is rolled back with the closing).
    const QString text = QString::number(c);
    const int sirka = d.h.fieldDef(d.h.fieldIndex(n.poleOdkazu)).size;
    if (sirka > 0 && text.size() > sirka) {
        v.vysledek = Vysledek::ChybiRada;
        v.zpravy = {zpravaPohybu(ZpravaPohybu::DlouheCisloNavazneho,
                                 {text, QString::number(sirka), n.poleOdkazu})};
        return false;
    }
    *cislo = int(c);
    return true;
}

// The follow-up made from the header and every item, field by field by equal names, with the
// items' sub-records. A reused follow-up is made again whole (items and sub-records it may still
// hold are replaced) and keeps the fields its family names.
void Zauctovani::vytvorNavazny(Doklad& d, int cislo) {
    const Navaznost& n = *r_.navaznost;
    Table& hn = k_.tabulka(n.hlavicka);
    Table& pn = k_.tabulka(n.polozky);
    BezRozsahu bez{pn};
    pn.setRange({cislo}, {cislo});
    pn.first();
    while (!pn.isEmpty())
        pn.remove();
    std::vector<std::pair<Table*, Table*>> podrizene;
    for (const auto& [z, do_] : n.podrizene) {
        Table& cil = k_.tabulka(do_);
        cil.setRange({cislo}, {cislo});
        cil.first();
        while (!cil.isEmpty())
            cil.remove();
        cil.cancelRange();
        podrizene.push_back({&k_.tabulka(z), &cil});
    }
    // The items that have sub-records, read once for the document (most have none).
    std::set<qint64> sPodrizenymi;
    for (auto [z, cil] : podrizene) {
        z->setRange({d.cisUctu}, {d.cisUctu});
        for (z->first(); !z->eof() && z->hasRecord(); z->next())
            sPodrizenymi.insert(cisloPole(*z, QStringLiteral("PorCis")));
        z->cancelRange();
    }
    if (!n.sPolozkami || n.sPolozkami(d.h)) {
        // A walk of the items: the writes go to other tables and leave its place.
        for (d.p.first(); !d.p.eof() && d.p.hasRecord(); d.p.next()) {
            pn.insert();
            kopirujPole(d.p, pn);
            pn.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
            pn.post();
            const qint64 porCis = cisloPole(d.p, QStringLiteral("PorCis"));
            if (!sPodrizenymi.count(porCis)) continue;
            for (auto [z, cil] : podrizene) {
                z->setRange({d.cisUctu, porCis}, {d.cisUctu, porCis});
                for (const Table::Bookmark zb : zalozky(*z)) {
                    z->gotoBookmark(zb);
                    cil->insert();
                    kopirujPole(*z, *cil);
                    nastavPole(*cil, QStringLiteral("Cis_Uctu"), cislo);
                    cil->post();
                }
                z->cancelRange();
            }
        }
    }
    std::vector<std::pair<int, QVariant>> zachovane;
    if (hn.findKey({cislo})) {
        for (const QString& pole : n.zachovat)
            if (const int i = hn.fieldIndex(pole); i >= 0)
                zachovane.push_back({i, hn.fieldValue(i)});
        hn.edit();
    } else {
        hn.insert();
    }
    kopirujPole(d.h, hn);
    for (const auto& [pole, hodnota] : n.nastavit)
        nastavPole(hn, pole, hodnota);
    for (const auto& [pole, zPole] : n.zPole)
        if (const int i = d.h.fieldIndex(zPole); i >= 0) nastavPole(hn, pole, d.h.fieldValue(i));
    for (const auto& [i, hodnota] : zachovane)
        hn.setFieldValue(i, hodnota);
    hn.field(n.poleOdkazuZpet).setString(QString::number(d.cisUctu));
    hn.field(QStringLiteral("CIS_UCTU")).setInteger(cislo);
    hn.post();
}

// The follow-up of a reversed document loses its items and their sub-records, and is reversed.
void Zauctovani::stornujNavazny(Doklad& d, VysledekPohybu& v) {
    const Navaznost& n = *r_.navaznost;
    const QString text = textPole(d.h, n.poleOdkazu);
    bool ok = false;
    const int cislo = text.toInt(&ok);
    Table& pn = k_.tabulka(n.polozky);
    BezRozsahu bez{pn};
    if (ok) {
        pn.setRange({cislo}, {cislo});
        pn.first();
        while (!pn.isEmpty())
            pn.remove();
        for (const auto& [z, do_] : n.podrizene) {
            Table& cil = k_.tabulka(do_);
            BezRozsahu bezCil{cil};
            cil.setRange({cislo}, {cislo});
            cil.first();
            while (!cil.isEmpty())
                cil.remove();
        }
    }
    Table& hn = k_.tabulka(n.hlavicka);
    if (ok && hn.findKey({cislo}))
        nastavStav(hn, QStringLiteral("S"));
    else
        v.zpravy.push_back(zpravaPohybu(n.nenalezenPriStornu, {text}));
}

} // namespace brix::sklad
