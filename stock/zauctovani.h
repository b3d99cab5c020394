#pragma once
// The posting engine: closing, correction on re-closing and reversal of a stock document, the
// same code for every family (rodiny.h). No dialog is shown here; the closing holders
// (doklady/uzavreni.h) ask their questions before they call it and show its messages after it
// returns.
//
// Promises:
// - A closing, correction or reversal commits whole or leaves nothing: one write transaction,
//   the family's own step (the cash balance) inside it, rolled back on any storage failure.
// - The header is read again under the write lock; when its state is no longer the state the
//   caller's questions were asked about, nothing is written.
// - After a closing each posted stock item has its ledger records (two for a transfer item, one
//   more per component of a stock product), its stock levels and its products' totals moved by
//   the same quantity and value, and no longer reserves; an item whose product is missing is
//   left unposted ("P") and reported. The ledger records carry the family's date of supply.
// - A closing that makes a follow-up document copies the header and the items (and their
//   sub-records) into it; a follow-up kept across a reversal keeps its number and the fields the
//   family names (what was paid), and gets every other field anew.
// - A correction takes each item's old records out of their stock levels and posts the item
//   anew at the old unit value times the new quantity; product totals follow.
// - A reversal takes every ledger record of the document out again, whatever its item number,
//   so that closing and reversing restores every stock level and product total exactly, and the
//   items reserve again.

#include "rodiny.h"
#include "storage_error.h"
#include "zasoby.h"

#include <map>
#include <optional>
#include <vector>

namespace brix::sklad {

enum class Vysledek {
    Provedeno,    // done; zpravy hold what the posting had to say
    Nenalezen,    // the document does not exist
    ZmenenyStav,  // its state is not the one the caller saw: nothing written
    JizUzavren,   // re-closing a family that has no correction: refused
    NeniUzavren,  // reversing a document that is not closed: nothing written
    BezStorna,    // the family has no reversal
    ChybiRada,    // no number series for the follow-up document: nothing written
    ZapornaCena,  // an item priced below zero: nothing written
    ChybaUlozeni, // a storage failure: everything rolled back
    Zastaveno     // a question or a check before the posting stopped it: nothing written
};

struct VysledekPohybu {
    Vysledek vysledek = Vysledek::Provedeno;
    bool oprava = false; // the closing ran as a correction
    // What to show, in order: the posting's messages after a commit, or why nothing was done.
    std::vector<Zprava> zpravy;
    std::vector<int> neuctovane; // items left unposted (their product is missing)
    int cisloNavazneho = 0;      // the follow-up document's number
    std::optional<StorageError> chyba;

    bool ok() const { return vysledek == Vysledek::Provedeno; }
};

// The state of a header as the families compare it: "" and "0" are the same (open).
QString stavHlavicky(const RecordSource& hlavicka);

// No stock moves at a price below zero: a return is a negative quantity, never a negative
// price. An item that moves stock is priced below zero when a movement's unit value (the stock
// price, a transfer's display price, the purchase price of goods received) or the item's
// display price `Cena_Zobr` is; the closing and the correction refuse a document with such an
// item, before they write anything.
bool zapornaCena(const RecordSource& polozka, const std::vector<Pohyb>& pohyby);
// The refusal naming the item: "Položka 3 „Email bílý“ má zápornou cenu. …".
QString TextZaporneCeny(qint64 porCis, const QString& nazev);

class Zauctovani {
public:
    Zauctovani(KontextPohybu& kontext, const RodinaDokladu& rodina);

    // Closes the document, or corrects it when it is closed already and the family corrects.
    // `ocekavanyStav` is the header state the caller's questions were about.
    VysledekPohybu uzavri(int cisUctu, const QString& ocekavanyStav);
    // Reverses a closed document.
    VysledekPohybu stornuj(int cisUctu);

private:
    struct Doklad;
    // The item check of the engine: false (the refusal in v) for an item priced below zero.
    bool cenyPolozek(Doklad& d, VysledekPohybu& v);
    void uzavreni(Doklad& d, VysledekPohybu& v);
    void oprava(Doklad& d, VysledekPohybu& v);
    void storno(Doklad& d, VysledekPohybu& v);
    bool zauctujPolozku(Doklad& d, VysledekPohybu& v);
    Decimal zauctujPohyb(const Pohyb& p, bool bezRezervace);
    bool cisloNavazneho(Doklad& d, VysledekPohybu& v, int* cislo);
    void vytvorNavazny(Doklad& d, int cislo);
    void stornujNavazny(Doklad& d, VysledekPohybu& v);
    void krokRodiny(Doklad& d, VysledekPohybu& v, const std::function<void(KrokRodiny&)>& krok);
    VysledekPohybu proved(int cisUctu, const std::function<void(Doklad&, VysledekPohybu&)>& akce,
                          ZpravaPohybu selhani);

    KontextPohybu& k_;
    const RodinaDokladu& r_;
};

// A ledger record of a document as it was read, before anything changes it.
struct ZaznamDeniku {
    Table::Bookmark zalozka;
    Smer smer;
    qint64 cisVyr;
    QString sklad;
    Decimal mnozstvi;
    Decimal hodnota; // SklCena
    Decimal pCena;
    bool opravny = false; // P_V "O": a record the document check passes over
};

// The document's ledger records by item number, read in one pass over its range of the ledger
// (ordered by "CisUctu"): the correction and the document check read a document's ledger once
// and go to a record by its bookmark only to change it. The ledger keeps that range.
std::map<qint64, std::vector<ZaznamDeniku>> zaznamyDokladu(Table& denik, QChar druh,
                                                           qint64 cisUctu);
// Positions the ledger on a record read before; the record must still be there (the write lock
// holds since it was read), else a StorageError stops the work and it rolls back.
void naZaznam(Table& denik, const ZaznamDeniku& z);

} // namespace brix::sklad
