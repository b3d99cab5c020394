/*
 * Enters the demo's purchase documents through the same entry controller the forms use, then
 * closes or reverses them through the posting engine. Nakup owns one data module, pricing, product
 * choice and posting context, and all documents share them. Its doklad fills and saves one
 * document and answers its number, which uzavri and stornuj then post. NaplnNakup first gives some
 * products a purchase rebate and a foreign name so that entry prices them. It then writes the
 * goods received and the purchase orders, and marks one order as closed by editing its header
 * directly.
 */
#include "demo_nakup.h"

#include "ceny_datacis.h"
#include "datacis.h"
#include "demo.h"
#include "demo_zaklad.h"
#include "dodavatel.h"
#include "pravidla_dokladu.h"
#include "rizeni_dokladu.h"
#include "rodina.h"
#include "storage_error.h"
#include "table.h"
#include "util/nastaveni.h"
#include "vyber_vyrobku.h"
#include "zauctovani.h"

#include <QDateTime>

namespace brix::demo {

namespace {

// Partner numbers whose stock products the demo buys. When partner 33 has fewer than two such
// products, the first two domestic ones stand in.
constexpr int kTuzemskyDodavatel = 1;
constexpr int kEurDodavatel = 33;

// A product number and its quantity as the text typed into the quantity field, e.g. "24".
struct Radek {
    qint64 vyrobek;
    const char* mnozstvi;
};

class Nakup {
public:
    // The document rules are installed before any controller is made. The three code tables are
    // opened once and stay open for the object's life.
    explicit Nakup(Database& db)
        : db_(db), dm_(db), ceny_(dm_), vyber_(dm_), kontext_(db, sklad::NastaveniPohybu()) {
        doklad::InstalujPravidlaDokladu(dm_, [] { return sklad::NastaveniPohybu(); });
        nastaveni_.ZahrMeny = true;
        for (Table* t : {dm_.TableCisUctu, dm_.TableFir, dm_.TableVyr})
            t->open();
    }

    // A new document of the family from the supplier on the day with the lines; its number.
    int doklad(const doklad::Rodina& rodina, const QString& dodavatel, const QDate& den,
               const std::vector<Radek>& radky) {
        // A new controller for each document, sharing the object's pricing and settings. Its
        // header and item tables are opened only when not yet active.
        doklad::RizeniDokladu r(dm_, rodina, ceny_, vyber_, nastaveni_, sklad::NastaveniPohybu());
        for (Table* t : {&r.hlavicka(), &r.polozky()})
            if (!t->active()) t->open();
        r.setVychoziDruh(r.prvniDruh());
        r.ZalozHlavicku(QString::fromUtf16(kDemoSpravce));
        Table& h = r.hlavicka();
        const QDateTime kdy(den, QTime(0, 0));
        h.field(QStringLiteral("Dat_Vystaveni")).setValue(kdy);
        h.field(QStringLiteral("Dat_Plneni")).setValue(kdy);
        h.field(QStringLiteral("Druh_Ceny")).setString(QStringLiteral("NC"));
        // Cis_Sklad is set only where the header has that field.
        if (const int i = h.fieldIndex(QStringLiteral("Cis_Sklad")); i >= 0)
            h.field(i).setString(QStringLiteral("1"));
        Table& fir = *dm_.TableFir;
        // The supplier must exist. The lookup leaves TableFir on its record before
        // doklad::PrenosFirmy is called.
        if (!fir.locate(QStringLiteral("Cis_firmy"), {dodavatel.toLongLong()}))
            throw StorageError(StorageErrorKind::NotFound,
                               QStringLiteral("Dodavatel %1 neexistuje").arg(dodavatel));
        doklad::PrenosFirmy(r);
        // A header that cannot be created or rounded stops the demo with an error naming the
        // family.
        if (!r.NovaHlavicka() || !r.NastavZaokrouhleni())
            throw StorageError(StorageErrorKind::Other,
                               QStringLiteral("Doklad %1 nelze založit").arg(rodina.popis));
        for (const Radek& rd : radky) {
            r.VlozPolozku(r.dalsiPorCis());
            // Each line first inserts an item with the next order number. A product NactiVyrobek
            // cannot load is passed over without an error.
            if (!r.NactiVyrobek(QString::number(rd.vyrobek), true)) continue;
            r.vstupDoMnozstvi();
            doklad::PoleVstupu p = r.poleZPolozky();
            // The quantity goes in as input, and the field is then reported as left, so the
            // controller reprices the item as the form would before it is saved.
            p.nastav(QStringLiteral("Mnozstvi"), QString::fromLatin1(rd.mnozstvi));
            r.opustenoPole(QStringLiteral("Mnozstvi"), p);
            if (!r.ClickUlozPol(r.poleZPolozky()))
                throw StorageError(StorageErrorKind::Other,
                                   QStringLiteral("Položku %1 nelze uložit").arg(rd.vyrobek));
        }
        // The header is posted only if the controller left it in edit. The document number is then
        // read from CIS_UCTU.
        if (h.state() != TableState::Browse) h.post();
        return int(h.field(QStringLiteral("CIS_UCTU")).asInteger());
    }

    // Closes with the purchase family's stock description and argument "0"; a refusal throws
    // through chyba.
    void uzavri(int cislo) {
        const sklad::VysledekPohybu v = sklad::Zauctovani(kontext_, *doklad::dodavka().sklad)
                                            .uzavri(cislo, QStringLiteral("0"));
        if (!v.ok()) chyba(v, cislo);
    }
    void stornuj(int cislo) {
        const sklad::VysledekPohybu v =
            sklad::Zauctovani(kontext_, *doklad::dodavka().sklad).stornuj(cislo);
        if (!v.ok()) chyba(v, cislo);
    }

private:
    // The engine's last message becomes the error, or a generic text naming the document when
    // there is none.
    [[noreturn]] static void chyba(const sklad::VysledekPohybu& v, int cislo) {
        throw StorageError(StorageErrorKind::Other,
                           v.zpravy.empty() ? QStringLiteral("Doklad %1 nelze uzavřít.").arg(cislo)
                                            : v.zpravy.back().text);
    }

    Database& db_;
    TDataCis dm_;
    CenyDataCis ceny_;
    VyberVyrobkuBezVolby vyber_;
    NastaveniProgramu nastaveni_;
    sklad::KontextPohybu kontext_;
};

// The first stock products of the supplier, by number.
std::vector<qint64> vyrobkyDodavatele(Database& db, int dodavatel, int kolik) {
    // Reads in file order (empty index name) and collects up to kolik stock items ("S") whose
    // Cis_Firmy is the supplier.
    std::vector<qint64> v;
    Table t(db, QStringLiteral("Ciselnik\\Vyrobky"));
    t.setIndexName(QString());
    t.open();
    for (t.first(); !t.eof() && t.hasRecord() && int(v.size()) < kolik; t.next())
        if (t.field(QStringLiteral("Druh_Pol")).asString() == QLatin1String("S") &&
            t.field(QStringLiteral("Cis_Firmy")).asInteger() == dodavatel)
            v.push_back(t.field(QStringLiteral("Cis_vyr")).asInteger());
    return v;
}

} // namespace

void NaplnNakup(Database& db) {
    std::vector<qint64> domaci = vyrobkyDodavatele(db, kTuzemskyDodavatel, 4);
    std::vector<qint64> eur = vyrobkyDodavatele(db, kEurDodavatel, 3);
    // Fewer than four domestic products writes nothing, because the lines below index domaci[0] to
    // domaci[3].
    if (domaci.size() < 4) return;
    if (eur.size() < 2) eur = {domaci[0], domaci[1]};
    {
        // A purchase rebate of 5 % from 20 pieces on the first two, German names on the euro
        // supplier's.
        Table v(db, QStringLiteral("Ciselnik\\Vyrobky"));
        v.setIndexName(QString());
        v.open();
        // The first two products get NC_MnRab1 = 20 and NC_Rab1 = 5, set before the documents are
        // entered.
        for (size_t i = 0; i < 2; ++i)
            if (v.findKey({domaci[i]})) {
                v.edit();
                v.field(QStringLiteral("NC_MnRab1")).setValue(20.0);
                v.field(QStringLiteral("NC_Rab1")).setValue(5.0);
                v.post();
            }
        for (qint64 c : eur)
            if (v.findKey({c})) {
                v.edit();
                // The foreign name is "Lack " followed by the product's order code.
                v.field(QStringLiteral("NazCizJaz"))
                    .setString(QStringLiteral("Lack %1").arg(
                        v.field(QStringLiteral("ObjCis")).asString()));
                v.post();
            }
    }
    Nakup n(db);
    const QDate dnes = QDate::currentDate();
    const QString domaciDodavatel = QString::number(kTuzemskyDodavatel);
    const QString eurDodavatel = QString::number(kEurDodavatel);
    const doklad::Rodina& dlp = doklad::dodavka();
    const doklad::Rodina& ov = doklad::objednavkaVydana();
    // Goods received: closed with its invoice, from the euro supplier closed, one reversed, one
    // open.
    n.uzavri(n.doklad(dlp, domaciDodavatel, dnes.addDays(-9),
                      {{domaci[0], "24"}, {domaci[1], "6"}, {domaci[2], "10"}}));
    n.uzavri(n.doklad(dlp, eurDodavatel, dnes.addDays(-6), {{eur[0], "12"}, {eur[1], "8"}}));
    // This goods received is closed and then reversed, which leaves it open again.
    const int storno = n.doklad(dlp, domaciDodavatel, dnes.addDays(-4), {{domaci[3], "5"}});
    n.uzavri(storno);
    n.stornuj(storno);
    n.doklad(dlp, domaciDodavatel, dnes.addDays(-1), {{domaci[0], "10"}, {domaci[2], "4"}});
    // Purchase orders: open, in euros, with repeated lines, and one closed in the data.
    n.doklad(ov, domaciDodavatel, dnes.addDays(-3), {{domaci[0], "30"}, {domaci[1], "12"}});
    n.doklad(ov, eurDodavatel, dnes.addDays(-2), {{eur[0], "20"}, {eur[1], "10"}});
    n.doklad(ov, domaciDodavatel, dnes.addDays(-1),
             {{domaci[2], "5"}, {domaci[3], "2"}, {domaci[2], "5"}, {domaci[3], "4"}});
    // Dated 20 days back. Its STAV is set to "2" straight in the table, not through the engine.
    const int uzavrena = n.doklad(ov, domaciDodavatel, dnes.addDays(-20), {{domaci[1], "15"}});
    Table h(db, ov.hlavicka);
    h.open();
    if (h.findKey({uzavrena})) {
        h.edit();
        h.field(QStringLiteral("STAV")).setString(QStringLiteral("2"));
        h.post();
    }
}

} // namespace brix::demo
