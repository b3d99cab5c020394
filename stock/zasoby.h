#pragma once
// The stock figures a posting changes, and the reservations of open documents.
//
// A product's stock in a warehouse is its stock level (SklZas, one row per product and
// warehouse); the product's totals in Vyrobky are the sums over its rows. Every change here
// moves a row and its product's totals together, so that the totals stay the sums of the rows;
// a row a movement needs is created. Rows and totals are read after the write lock is taken:
// the caller runs inside a Database::Transaction, and each record is read again as it is put
// into edit, so that another copy's commit is never overwritten by what this copy read before.
//
// The context writes through cursors of its own (the forms' shared cursors stay where the user
// left them) that keep the data module's rules of these tables (pravidlaSkladovychCisel).

#include "rodiny.h"
#include "table.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace brix::sklad {

// The received value of goods received: q pieces of line value p into stock of k pieces valued
// c. Stock at or above zero takes the line value as it is; a return (q < 0) its line value
// rounded to the step; stock below zero is first made up at its own average value and only the
// rest at the line value, rounded to the step.
Decimal PrijmiPolozkuDodavky(Decimal k, Decimal c, Decimal q, Decimal p, Decimal krok);

// The value of a ledger record whose quantity a correction changes from `stareMn` (valued
// `stareKc`) to `noveMn`: the record's own unit value (the item's `jednotkova` when it held
// nothing) times the new quantity, step-rounded to the stock card's step.
Decimal HodnotaOpravy(Decimal stareMn, Decimal stareKc, Decimal noveMn, Decimal jednotkova,
                      Decimal krok);

class KontextPohybu : public PodrizeneZaznamy {
public:
    KontextPohybu(Database& db, NastaveniPohybu nastaveni);
    ~KontextPohybu() override;
    KontextPohybu(const KontextPohybu&) = delete;
    KontextPohybu& operator=(const KontextPohybu&) = delete;

    Database& databaze() const { return db_; }
    const NastaveniPohybu& nastaveni() const { return nastaveni_; }
    void setNastaveni(const NastaveniPohybu& n) { nastaveni_ = n; }

    // Private cursors, open, in the order of their primary key (the ledger in "CisUctu").
    Table& vyrobky();
    Table& zasoby();
    Table& denik();
    // A private cursor of any catalogue table, open, primary order, no range or filter.
    Table& tabulka(const QString& adresa);

    // Drops what any of the context's cursors has in edit or insert: after a failed write a
    // cursor keeps its record in edit, and the next move would post it.
    void zrusUpravy();

    // Positions the product cursor on the product; false when there is none.
    bool najdiVyrobek(qint64 cisVyr);
    // The product exists and is a stock item (Druh_Pol "S"); the product cursor stands on it.
    bool skladovyVyrobek(qint64 cisVyr);

    // The item's records in a sub-table (its components), through a cursor of the context. The
    // sub-records are taken as they stand at the operation's start (zrusUpravy): the engine
    // writes none of a document's own while it posts the document.
    void prochazej(const QString& tabulka, qint64 cisUctu, qint64 porCis,
                   const std::function<void(const RecordSource&)>& f) override;

    // The stock value a movement takes when it is posted now, by its valuation (the stock level
    // of its product and warehouse as it stands, the product's purchase price where the average
    // has nothing to go by). Writes nothing.
    Decimal ocenPohyb(const Pohyb& p);
    // The ledger's one writer: a new record of the movement (`zaznam` null) or the ledger's
    // current record rewritten, with the family's letter, the document and item numbers, the
    // date of supply and the value posted.
    void zapisDoDeniku(QChar druhUctu, qint64 cisUctu, qint64 porCis, const Pohyb& p,
                       Decimal hodnota, const QDate& datum, bool prepsat = false);

    // A value correction of a stock level: a ledger record of quantity 0 carrying the value (in,
    // letter "Z", document and item 0, its warehouse, dated `datum`), and the same value added to
    // the stock level and the product's total. The product must exist.
    void opravaHodnoty(qint64 cisVyr, const QString& objCis, const QString& sklad, Decimal hodnota,
                       const QDate& datum);

    // The item's reservations while it is open: the movements of an unposted stock item whose
    // product exists, with a non-zero share. Nothing while reservations are off.
    std::vector<Pohyb> rezervacePolozky(const RodinaDokladu& rodina, const RecordSource* hlavicka,
                                        const RecordSource& polozka);
    // The movements of an item as the closing posts them, its sub-records read through the
    // context; what the family has to say goes into `zpravy` (may be null).
    std::vector<Pohyb> pohybyPolozky(const RodinaDokladu& rodina, const RecordSource* hlavicka,
                                     const RecordSource& polozka, std::vector<Zprava>* zpravy);

    // Moves each (product, warehouse) from what `stare` reserved to what `nove` reserves: the
    // stock level (created when missing) and the product's total by the difference.
    void ZmenaRezervace(const std::vector<Pohyb>& stare, const std::vector<Pohyb>& nove);

    // The reservation of an item of `polozky` that is being saved (in edit or insert) or
    // deleted: moved from what its stored record reserves (nothing for a new item) to what the
    // record reserves now (nothing once it is deleted). The data module's rules of the item
    // tables call it before every post and delete; the caller's transaction holds both. A
    // storage error is raised again as "Chyba na dbf Sklady:" (or "Chyba na dbf Vyrobky:")
    // followed by the engine's text.
    void ZmenaRezervacePolozky(const RodinaDokladu& rodina, Table& polozky, bool smazat);

    // Adds to the stock level of (product, warehouse), created when missing, and to the
    // product's totals. The product must exist. False when the stock level had to be created.
    bool pridejNaSklad(qint64 cisVyr, const QString& objCis, const QString& sklad, Decimal ks,
                       Decimal kc, Decimal rezervace);
    // The stock level of (product, warehouse) in edit, created with zero figures when missing;
    // `vytvorena` tells which.
    Table& radekZasoby(qint64 cisVyr, const QString& objCis, const QString& sklad,
                       bool* vytvorena = nullptr);
    // Reads the stock level of (product, warehouse): false without one.
    bool stavZasoby(qint64 cisVyr, const QString& sklad, Decimal* ks, Decimal* kc,
                    Decimal* rezervace = nullptr);

private:
    Database& db_;
    NastaveniPohybu nastaveni_;
    std::map<QString, std::unique_ptr<Table>> tabulky_; // by the SQL name
    std::unordered_map<QString, Table*> poAdrese_;      // the same by the address asked
    // The products as postings need them: the key, the order code and the stock figures with the
    // fields the data module's rules of a product's save set.
    std::unique_ptr<Table> vyrobky_;
    Table* zasoby_ = nullptr;
    Table* denik_ = nullptr;
    std::map<QString, std::unique_ptr<Table>> ulozene_; // stored items, read only
    // Per sub-table, the document last walked and which of its items have sub-records: most
    // items of a document have none, and one read of the document spares a read per item.
    // Forgotten at the start of every operation (zrusUpravy).
    struct PodrizeneDokladu {
        qint64 cisUctu = -1;
        std::set<qint64> polozky;
    };
    std::map<const Table*, PodrizeneDokladu> podrizene_;
};

} // namespace brix::sklad
