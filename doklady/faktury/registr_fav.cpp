/*
 * Holds the operations of the issued-invoice register that need no widgets. PrecislujFakturu moves
 * an invoice to a new number across its header, items, surcharges, delivery note and number
 * series. PrepocetCenFaktury recomputes an invoice's prices through the document controller.
 * ZaplaceneDleDealeru lists paid invoices together with the customer's dealer. The first two open
 * a Database::Transaction and a CancelPendingEdits guard. The guard is dismissed only after the
 * commit, so it stays armed on any early return or throw.
 */
#include "registr_fav.h"

#include "database.h"
#include "datacis.h"
#include "number_series.h"
#include "pending_edits.h"
#include "query.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "table.h"

namespace brix::faktura {

// A null Platba counts as unpaid.
const QString kNezaplacene = QStringLiteral("(Platba = False or Platba is null)");

namespace {

const QString kHlavicky = QStringLiteral("Ext_Ucty\\FaVydane\\Hla_FaV");
const QString kPolozky = QStringLiteral("Ext_Ucty\\FaVydane\\Pol_Fav");
const QString kPrirazky = QStringLiteral("Ext_Ucty\\FaVydane\\Prir_FaV");
const QString kDodaciListy = QStringLiteral("Ext_Ucty\\DodListy\\Hla_DL");

// Every record of `adresa` whose first key field is `stare` gets `nove`.
void presun(Database& db, const QString& adresa, const QString& pole, int stare, int nove) {
    Table t(db, adresa);
    t.setIndexName(QString());
    t.open();
    t.setRange({stare}, {stare});
    // Rewriting the key field moves a record out of the range being walked, so every bookmark is
    // collected first and the edits follow, after the range is dropped.
    std::vector<Table::Bookmark> zaznamy;
    for (t.first(); !t.eof() && t.hasRecord(); t.next())
        zaznamy.push_back(t.bookmark());
    t.cancelRange();
    for (Table::Bookmark b : zaznamy) {
        t.gotoBookmark(b);
        t.edit();
        t.field(pole).setInteger(nove);
        t.post();
    }
}

} // namespace

VysledekPrecislovani PrecislujFakturu(Database& db, int stare, int nove) {
    VysledekPrecislovani v;
    Database::Transaction tr(db);
    Table h(db, kHlavicky);
    h.setIndexName(QString());
    h.open();
    // Both lookups run before anything is written: a taken target number and a missing source
    // invoice each return without a commit.
    if (h.findKey({nove})) {
        v.druh = VysledekPrecislovani::Druh::CisloExistuje;
        return v;
    }
    if (!h.findKey({stare})) {
        v.druh = VysledekPrecislovani::Druh::FakturaNeexistuje;
        return v;
    }
    // Armed once the header cursor stands on `stare`, the record about to be edited.
    CancelPendingEdits zrus{&h};
    // The surcharges and items first: the header's rules keep no record without it.
    presun(db, kPrirazky, QStringLiteral("Cis_Uctu"), stare, nove);
    presun(db, kPolozky, QStringLiteral("CIS_UCTU"), stare, nove);
    // Read before the header's number changes. An empty DruhFa is taken as the "FV" series.
    const qint64 dodaci = sklad::cisloPole(h, QStringLiteral("CIS_DOKLAD"));
    QString typ = sklad::textPole(h, QStringLiteral("DruhFa")).trimmed().toUpper();
    if (typ.isEmpty()) typ = QStringLiteral("FV");
    const QString druh = sklad::textPole(h, QStringLiteral("DRUH"));
    h.edit();
    h.field(QStringLiteral("CIS_UCTU")).setInteger(nove);
    h.post();
    // A value of 0 or below means no delivery note. A note number with no record sets
    // bezDodacihoListu, but the renumbering still completes.
    if (dodaci > 0) {
        Table dl(db, kDodaciListy);
        dl.setIndexName(QString());
        dl.open();
        if (dl.findKey({dodaci})) {
            dl.edit();
            dl.field(QStringLiteral("Cis_Doklad")).setInteger(nove);
            dl.post();
        } else {
            v.bezDodacihoListu = true;
        }
    }
    Table rady(db, QStringLiteral("Ciselnik\\Cis_uctu"));
    rady.open();
    // The series is chosen by the kind read above and receives `nove`.
    DalsiCisloUctu(rady, typ, druh, nove);
    tr.commit();
    // The guard is dismissed only after the commit succeeds, so a throw anywhere above still
    // triggers it.
    zrus.dismiss();
    return v;
}

bool PrepocetCenFaktury(doklad::RizeniDokladu& r) {
    Database& db = r.dm().database();
    Table& h = r.hlavicka();
    Table& p = r.polozky();
    const qint64 cislo = sklad::cisloPole(h, QStringLiteral("CIS_UCTU"));
    // The guard covers both cursors before the transaction opens.
    CancelPendingEdits zrus{&h, &p};
    Database::Transaction tr(db);
    // The kind's rounding is set before any item is priced, so every line uses it.
    r.NastavZaokrouhleni();
    std::vector<Table::Bookmark> polozky;
    // Only items whose CIS_UCTU equals the header's number are taken; their bookmarks are gathered
    // first and each one is edited afterwards.
    for (p.first(); !p.eof() && p.hasRecord(); p.next())
        if (sklad::cisloPole(p, QStringLiteral("CIS_UCTU")) == cislo)
            polozky.push_back(p.bookmark());
    for (Table::Bookmark b : polozky) {
        p.gotoBookmark(b);
        // A refused step returns false before the commit, with the guard still armed.
        if (!r.OpravPolozku()) return false;
        r.PrepocetPolozky(r.poleZPolozky());
        if (!r.ClickUlozPol(r.poleZPolozky())) return false;
    }
    if (!r.KontrolaHlavicky()) return false;
    // The header is posted only when KontrolaHlavicky left it in edit.
    if (h.state() == TableState::Edit) h.post();
    tr.commit();
    zrus.dismiss();
    return true;
}

std::vector<RadekDealera> ZaplaceneDleDealeru(Database& db, const QDate& od, const QDate& do_) {
    // Both tables have a dealer: the order names the partner's.
    Query q(db, QStringLiteral("select D.Cis_UCTU, D.Nazev,D.Dat_Vystav,d.Datum_Zaplac,d.Cena_Celk "
                               ",d.Zaklad,d1.dealer "
                               "from \"Ext_Ucty\\FaVydane\\Hla_FaV.db\" d, "
                               "\"Ciselnik\\Firmy.db\" d1 "
                               "where d.Cis_Firmy=d1.Cis_Firmy "
                               "and Platba=true and Datum_Zaplac>=:DatumOd "
                               "and Datum_ZAPLAC<=:DatumDo order by d1.Dealer,d.Cis_Uctu"));
    // Both dates are bound as parameters and both bounds are inclusive.
    q.setParam(QStringLiteral("DatumOd"), od);
    q.setParam(QStringLiteral("DatumDo"), do_);
    q.open();
    std::vector<RadekDealera> out;
    // Rows arrive ordered by dealer, then by invoice number, as the query sorts them.
    for (q.first(); !q.eof(); q.next()) {
        RadekDealera r;
        r.cisUctu = sklad::cisloPole(q, QStringLiteral("Cis_UCTU"));
        r.nazev = sklad::textPole(q, QStringLiteral("Nazev"));
        // A null date field gives an invalid QDate.
        r.vystaveni = q.fieldValue(q.fieldIndex(QStringLiteral("Dat_Vystav"))).toDate();
        r.zaplaceni = q.fieldValue(q.fieldIndex(QStringLiteral("Datum_Zaplac"))).toDate();
        r.cenaCelk = sklad::castkaPole(q, QStringLiteral("Cena_Celk"));
        r.zaklad = sklad::castkaPole(q, QStringLiteral("Zaklad"));
        r.dealer = sklad::textPole(q, QStringLiteral("dealer"));
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace brix::faktura
