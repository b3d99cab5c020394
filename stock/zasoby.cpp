/*
 * Implements KontextPohybu, the cursors and stock arithmetic that postings and reservation changes
 * share. Tables are cached by address, and three cursors are kept at hand: products, stock levels
 * and the ledger. A movement is valued against the stock level as it stands before it. Its ledger
 * record is written, and pridejNaSklad adds quantity, value and reservation to the stock row and
 * to the product's totals. A reservation change is the difference, per product and warehouse,
 * between what an item's stored record reserved and what it reserves now. zrusUpravy cancels
 * pending edits and forgets the cached sub-record lists.
 */
#include "zasoby.h"

#include "datacis.h"
#include "util/numeric.h"

namespace brix::sklad {

namespace {

const QString kVyrobky = QStringLiteral("Ciselnik\\Vyrobky");
const QString kZasoby = QStringLiteral("Sklady\\SklZas");
const QString kDenik = QStringLiteral("Sklady\\SklPol");

// A zero is skipped; the caller must already have the cursor in edit or insert.
void pricti(Table& t, const QString& pole, Decimal d) {
    if (d.isZero()) return;
    Field f = t.field(pole);
    f.setDecimal(f.asDecimal() + d);
}

// Key of the reservation differences: product number first, then warehouse.
struct Klic {
    qint64 cisVyr;
    QString sklad;
    bool operator<(const Klic& o) const {
        return cisVyr != o.cisVyr ? cisVyr < o.cisVyr : sklad < o.sklad;
    }
};

} // namespace

KontextPohybu::KontextPohybu(Database& db, NastaveniPohybu nastaveni)
    : db_(db), nastaveni_(std::move(nastaveni)) {}

KontextPohybu::~KontextPohybu() = default;

Table& KontextPohybu::tabulka(const QString& adresa) {
    // The address as the caller spells it finds the cursor without asking the catalogue: a
    // closing asks for the same few tables for every item.
    Table*& znamy = poAdrese_[adresa];
    if (!znamy) {
        const TableDef& def = db_.table(adresa);
        // Cursors are keyed by SQL name, so two spellings of one table's address share one cursor.
        auto& slot = tabulky_[def.sqlName];
        if (!slot) {
            slot = std::make_unique<Table>(db_, def.address());
            pravidlaSkladovychCisel(*slot);
            // The ledger cursor runs on its CisUctu index and every other one on its default
            // index; findKey and setRange use these indexes.
            if (def.sqlName == QLatin1String("sklady_sklpol"))
                slot->setIndexName(QStringLiteral("CisUctu"));
            else
                slot->setIndexName(QString());
        }
        znamy = slot.get();
    }
    if (!znamy->active()) znamy->open();
    return *znamy;
}

// The three cursors every movement uses, kept at hand.
Table& KontextPohybu::vyrobky() {
    if (!vyrobky_) {
        vyrobky_ = std::make_unique<Table>(
            db_, kVyrobky,
            QStringList{QStringLiteral("ObjCis"), QStringLiteral("SklZas_Ks"),
                        QStringLiteral("SklZas_Kc"), QStringLiteral("Rezervace"),
                        QStringLiteral("Objednano"), QStringLiteral("DisponMn"),
                        QStringLiteral("Posl_Zmena"), QStringLiteral("Druh_Pol"),
                        QStringLiteral("NC_Netto"), QStringLiteral("Faktor_Bal"),
                        QStringLiteral("CenaZa")});
        pravidlaSkladovychCisel(*vyrobky_);
    }
    if (!vyrobky_->active()) vyrobky_->open();
    return *vyrobky_;
}

Table& KontextPohybu::zasoby() {
    // The cached pointer is fetched again through tabulka() whenever the cursor is closed, which
    // also reopens it.
    if (!zasoby_ || !zasoby_->active()) zasoby_ = &tabulka(kZasoby);
    return *zasoby_;
}

Table& KontextPohybu::denik() {
    if (!denik_ || !denik_->active()) denik_ = &tabulka(kDenik);
    return *denik_;
}

// Cursors in ulozene_ are left as they are; the sub-record cache is cleared so the next prochazej
// reads the records again.
void KontextPohybu::zrusUpravy() {
    for (auto& [adresa, t] : tabulky_)
        if (t->active()) t->cancel();
    if (vyrobky_ && vyrobky_->active()) vyrobky_->cancel();
    podrizene_.clear();
}

bool KontextPohybu::najdiVyrobek(qint64 cisVyr) {
    return vyrobky().findKey({cisVyr});
}

bool KontextPohybu::skladovyVyrobek(qint64 cisVyr) {
    return najdiVyrobek(cisVyr) && skladova(vyrobky());
}

void KontextPohybu::prochazej(const QString& tabulka, qint64 cisUctu, qint64 porCis,
                              const std::function<void(const RecordSource&)>& f) {
    // An empty or unknown table name calls `f` for nothing.
    if (tabulka.isEmpty() || (!poAdrese_.count(tabulka) && !db_.findTable(tabulka))) return;
    Table& t = this->tabulka(tabulka);
    PodrizeneDokladu& znama = podrizene_[&t];
    // The first call for a document reads the PorCis of all its sub-records once. Example: with
    // records for items 1 and 3 of document 12, asking for item 2 returns at once, without a range
    // query.
    if (znama.cisUctu != cisUctu) {
        znama.cisUctu = cisUctu;
        znama.polozky.clear();
        t.setRange({cisUctu}, {cisUctu});
        for (t.first(); !t.eof() && t.hasRecord(); t.next())
            znama.polozky.insert(cisloPole(t, QStringLiteral("PorCis")));
        t.cancelRange();
    }
    if (!znama.polozky.count(porCis)) return;
    t.setRange({cisUctu, porCis}, {cisUctu, porCis});
    for (t.first(); !t.eof() && t.hasRecord(); t.next())
        f(t);
    t.cancelRange();
}

namespace {

Decimal zaokrouhleno(Decimal x, Decimal krok) {
    ZaokrouhliKrok(x, krok);
    return x;
}

// The product's purchase price of one stock unit (the product cursor stands on it).
Decimal nakupniJednotka(Table& vyr, NahradniCena nahradni) {
    const Decimal faktor = castkaPole(vyr, QStringLiteral("Faktor_Bal"));
    // A packing factor of 0 gives 0 instead of dividing.
    if (faktor.isZero()) return Decimal();
    Decimal u = castkaPole(vyr, QStringLiteral("NC_Netto")) / faktor;
    if (nahradni == NahradniCena::NakupniZaCenuZa) {
        const Decimal cenaZa = castkaPole(vyr, QStringLiteral("CenaZa"));
        // Example: NC_Netto 120 and Faktor_Bal 12 give 10; with CenaZa 100 that becomes 0.1.
        u = cenaZa.isZero() ? Decimal() : u / cenaZa;
    }
    return u;
}

} // namespace

// k and c are the stock level's quantity and value, q the received quantity and p the line value.
// Example: k -4, c -40, q 10, p 150 gives 40 + 15 x 6 = 130; with q 3 it gives 10 x 3 = 30.
Decimal PrijmiPolozkuDodavky(Decimal k, Decimal c, Decimal q, Decimal p, Decimal krok) {
    // A negative receipt takes the line value, rounded; stock at or above zero takes it unrounded.
    if (q < Decimal()) return zaokrouhleno(p, krok);
    if (k >= Decimal()) return p;
    // Stock below zero: the missing pieces come back at their own average value, the rest at
    // the line value.
    Decimal r = (c / k * q).abs();
    if (q > k.abs()) r = c.abs() + p / q * (q + k);
    return zaokrouhleno(r, krok);
}

Decimal HodnotaOpravy(Decimal stareMn, Decimal stareKc, Decimal noveMn, Decimal jednotkova,
                      Decimal krok) {
    // The old record's own unit value wins whenever its quantity is nonzero. Example: 5 pieces at
    // 50 corrected to 7 pieces give 70.
    if (!stareMn.isZero()) jednotkova = stareKc / stareMn;
    return zaokrouhleno(jednotkova * noveMn, krok);
}

Decimal KontextPohybu::ocenPohyb(const Pohyb& p) {
    Decimal ks, kc;
    // The level before the movement; a missing row reads as 0 pieces and 0 value.
    stavZasoby(p.cisVyr, p.sklad, &ks, &kc);
    const Decimal krok = nastaveni_.krokSkladKarty;
    switch (p.oceneni) {
    case Oceneni::Pevne:
        return p.hodnota;
    case Oceneni::Vydej:
        // Taking all there is leaves no value behind, whatever the item's stock total.
        return ks == p.mnozstvi ? kc : zaokrouhleno(p.hodnota, krok);
    case Oceneni::Dodavka:
        return PrijmiPolozkuDodavky(ks, kc, p.mnozstvi, p.hodnota, krok);
    case Oceneni::Prumer: {
        if (ks == p.mnozstvi) return kc;
        // Example: 10 pieces worth 100 and an issue of 3 gives 30, rounded to the step. With no
        // positive stock and no product found, the value stays 0.
        Decimal w;
        if (ks > Decimal())
            w = p.mnozstvi * kc / ks;
        else if (najdiVyrobek(p.cisVyr))
            w = nakupniJednotka(vyrobky(), p.nahradni) * p.mnozstvi;
        return zaokrouhleno(w, krok);
    }
    }
    return p.hodnota;
}

void KontextPohybu::zapisDoDeniku(QChar druhUctu, qint64 cisUctu, qint64 porCis, const Pohyb& p,
                                  Decimal hodnota, const QDate& datum, bool prepsat) {
    Table& t = denik();
    // Overwriting needs the ledger cursor already on the record; otherwise a new record is
    // appended.
    if (prepsat)
        t.edit();
    else
        t.insert();
    t.field(QStringLiteral("Druh_Uctu")).setString(QString(druhUctu));
    t.field(QStringLiteral("Cis_Uctu")).setInteger(cisUctu);
    t.field(QStringLiteral("PorCis")).setInteger(porCis);
    t.field(QStringLiteral("P_V")).setString(textSmeru(p.smer));
    t.field(QStringLiteral("Cis_Sklad")).setString(p.sklad);
    // An invalid date leaves Dat_Plneni blank.
    if (datum.isValid())
        t.field(QStringLiteral("Dat_Plneni")).setDate(datum);
    else
        t.field(QStringLiteral("Dat_Plneni")).clear();
    t.field(QStringLiteral("Cis_Vyr")).setInteger(p.cisVyr);
    t.field(QStringLiteral("Mnozstvi")).setDecimal(p.mnozstvi);
    t.field(QStringLiteral("SklCena")).setDecimal(hodnota);
    t.field(QStringLiteral("PCena")).setDecimal(p.pCena);
    t.post();
}

void KontextPohybu::opravaHodnoty(qint64 cisVyr, const QString& objCis, const QString& sklad,
                                  Decimal hodnota, const QDate& datum) {
    // The ledger record gets Druh_Uctu 'Z', document and item 0, and quantity and PCena 0. Only
    // the value is added to the stock level and the product; the checker counts document-0 records
    // as corrections.
    Pohyb p;
    p.cisVyr = cisVyr;
    p.objCis = objCis;
    p.sklad = sklad;
    p.smer = Smer::Prijem;
    zapisDoDeniku(QLatin1Char('Z'), 0, 0, p, hodnota, datum);
    pridejNaSklad(cisVyr, objCis, sklad, Decimal(), hodnota, Decimal());
}

std::vector<Pohyb> KontextPohybu::pohybyPolozky(const RodinaDokladu& rodina,
                                                const RecordSource* hlavicka,
                                                const RecordSource& polozka,
                                                std::vector<Zprava>* zpravy) {
    if (!rodina.pohyby) return {};
    return rodina.pohyby({hlavicka, polozka, nastaveni_, zpravy, this});
}

std::vector<Pohyb> KontextPohybu::rezervacePolozky(const RodinaDokladu& rodina,
                                                   const RecordSource* hlavicka,
                                                   const RecordSource& polozka) {
    std::vector<Pohyb> out;
    // Reserves only with reservations on, for an unposted stock item whose product exists. No
    // messages and no sub-records are passed, and movements that reserve nothing are dropped.
    if (!nastaveni_.rezervace || !neuctovana(polozka) || !skladova(polozka)) return out;
    const qint64 cisVyr = cisloPole(polozka, QStringLiteral("Cis_Vyr"));
    if (!najdiVyrobek(cisVyr)) return out;
    if (!rodina.pohyby) return out;
    for (Pohyb& p : rodina.pohyby({hlavicka, polozka, nastaveni_, nullptr, nullptr}))
        if (!p.rezervace.isZero()) out.push_back(std::move(p));
    return out;
}

void KontextPohybu::ZmenaRezervace(const std::vector<Pohyb>& stare,
                                   const std::vector<Pohyb>& nove) {
    if (!nastaveni_.rezervace) return;
    // Old reservations are subtracted and new ones added per product and warehouse, so an
    // unchanged save writes nothing. Example: 5 at A becoming 8 at A gives +3 at A; moving to B
    // gives -5 at A and +8 at B.
    std::map<Klic, std::pair<Decimal, QString>> rozdil; // difference and the order code
    for (const Pohyb& p : stare)
        rozdil[{p.cisVyr, p.sklad}].first -= p.rezervace;
    for (const Pohyb& p : nove) {
        auto& r = rozdil[{p.cisVyr, p.sklad}];
        r.first += p.rezervace;
        r.second = p.objCis;
    }
    for (const auto& [klic, r] : rozdil) {
        if (r.first.isZero()) continue;
        QString objCis = r.second;
        // A key found only among the old movements takes its order code from them, which matters
        // only if the stock row has to be created.
        if (objCis.isEmpty())
            for (const Pohyb& p : stare)
                if (p.cisVyr == klic.cisVyr) objCis = p.objCis;
        pridejNaSklad(klic.cisVyr, objCis, klic.sklad, Decimal(), Decimal(), r.first);
    }
}

void KontextPohybu::ZmenaRezervacePolozky(const RodinaDokladu& rodina, Table& polozky,
                                          bool smazat) {
    if (!nastaveni_.rezervace) return;
    // The item cursor's master record is the header, possibly null.
    const RecordSource* hlavicka = polozky.master();
    try {
        std::vector<Pohyb> stare, nove;
        const Table::Bookmark ulozena = polozky.bookmark();
        // Bookmark 0 or an insert means there is no stored record whose reservation must be given
        // back.
        if (ulozena != 0 && polozky.state() != TableState::Insert) {
            // The stored record, read through a cursor of its own: `polozky` may be one of this
            // context's cursors.
            auto& t = ulozene_[rodina.polozky];
            if (!t) t = std::make_unique<Table>(db_, rodina.polozky);
            if (!t->active()) t->open();
            if (t->gotoBookmark(ulozena)) stare = rezervacePolozky(rodina, hlavicka, *t);
        }
        if (!smazat) nove = rezervacePolozky(rodina, hlavicka, polozky);
        ZmenaRezervace(stare, nove);
    } catch (const StorageError& e) {
        const bool vyrobky = e.table().contains(QStringLiteral("Vyrobky"), Qt::CaseInsensitive);
        throw StorageError(e.kind(),
                           (vyrobky ? QStringLiteral("Chyba na dbf Vyrobky:")
                                    : QStringLiteral("Chyba na dbf Sklady:")) +
                               e.message(),
                           e.table(), e.field(), e.position());
    }
}

Table& KontextPohybu::radekZasoby(qint64 cisVyr, const QString& objCis, const QString& sklad,
                                  bool* vytvorena) {
    Table& zas = zasoby();
    // A found row is put in edit at its current values; a new row gets its order code and zeroed
    // counters. Either way the caller must post.
    const bool nalezena = zas.findKey({cisVyr, sklad});
    if (vytvorena) *vytvorena = !nalezena;
    if (nalezena) {
        zas.edit(); // the row as it is now, under the write lock
        return zas;
    }
    zas.insert();
    zas.field(QStringLiteral("Cis_Vyr")).setInteger(cisVyr);
    zas.field(QStringLiteral("ObjCis")).setString(objCis);
    zas.field(QStringLiteral("Cis_Sklad")).setString(sklad);
    for (const char* pole : {"Rezervace", "Objednano", "SklZas_ks", "SklZas_kc"})
        zas.field(QString::fromLatin1(pole)).setFloat(0);
    return zas;
}

bool KontextPohybu::stavZasoby(qint64 cisVyr, const QString& sklad, Decimal* ks, Decimal* kc,
                               Decimal* rezervace) {
    Table& zas = zasoby();
    const bool nalezena = zas.findKey({cisVyr, sklad});
    if (ks) *ks = nalezena ? zas.field(QStringLiteral("SklZas_ks")).asDecimal() : Decimal();
    if (kc) *kc = nalezena ? zas.field(QStringLiteral("SklZas_kc")).asDecimal() : Decimal();
    if (rezervace)
        *rezervace = nalezena ? zas.field(QStringLiteral("Rezervace")).asDecimal() : Decimal();
    return nalezena;
}

bool KontextPohybu::pridejNaSklad(qint64 cisVyr, const QString& objCis, const QString& sklad,
                                  Decimal ks, Decimal kc, Decimal rezervace) {
    bool vytvorena = false;
    Table& zas = radekZasoby(cisVyr, objCis, sklad, &vytvorena);
    pricti(zas, QStringLiteral("SklZas_ks"), ks);
    pricti(zas, QStringLiteral("SklZas_kc"), kc);
    pricti(zas, QStringLiteral("Rezervace"), rezervace);
    zas.post();

    Table& vyr = vyrobky();
    // Without the product only the stock row changes; the return value says whether that row
    // already existed.
    if (!vyr.findKey({cisVyr})) return !vytvorena;
    vyr.edit();
    pricti(vyr, QStringLiteral("SklZas_Ks"), ks);
    pricti(vyr, QStringLiteral("SklZas_Kc"), kc);
    pricti(vyr, QStringLiteral("Rezervace"), rezervace);
    vyr.post();
    return !vytvorena;
}

} // namespace brix::sklad
