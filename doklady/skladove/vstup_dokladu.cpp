/*
 * Assembles the stand-alone entry form of a family. The constructor builds pricing, the
 * controller, the closing holder, and last the form wired to them. Novy and Otevri both open the
 * tables first and prepare the header record. A storage error there becomes a message and
 * QDialog::Rejected before the form is shown; otherwise the form runs modally and its result is
 * returned. Members are destroyed in reverse order of declaration, so the form goes before the
 * controller and closing holder it uses.
 */
#include "vstup_dokladu.h"

#include "ceny_datacis.h"
#include "datacis.h"
#include "platform.h"
#include "pravidla_dokladu.h"
#include "rodina.h"
#include "storage_error.h"
#include "table.h"
#include "util/nastaveni.h"
#include "uzavreni.h"

#include <QHash>

namespace brix {

namespace {

// The item columns and price boxes of the sales entry forms (delivery note, invoice).
QList<GridColumn> sloupceProdeje() {
    // The item column shows these words in place of the stored state codes P and V.
    const QHash<QString, QString> stavy = {{QStringLiteral("P"), QStringLiteral("nevydaná")},
                                           {QStringLiteral("V"), QStringLiteral("vydaná")}};
    return {{QStringLiteral("PorCis"), QStringLiteral("Poř.číslo"), 0},
            {QStringLiteral("ObjCis"), QStringLiteral("Obj.číslo"), 0},
            {QStringLiteral("Cis_Vyr"), QStringLiteral("Čís.výr."), 0},
            {QStringLiteral("Kod_Ozn1"), QStringLiteral("Kód.označ.1"), 0},
            {QStringLiteral("Nazev"), QStringLiteral("Název"), 0},
            {QStringLiteral("DruhMn"), QStringLiteral("MJ"), 0},
            {QStringLiteral("Mnozstvi"), QStringLiteral("Množství"), 0},
            {QStringLiteral("PC_Zakl"), QStringLiteral("Zákl.cena"), 0},
            {QStringLiteral("Rabat"), QStringLiteral("Rabat"), 0},
            {QStringLiteral("PC_Netto"), QStringLiteral("Cena netto"), 0},
            {QStringLiteral("PC_NettoC"), QStringLiteral("Celkem"), 0},
            {QStringLiteral("DPH"), QStringLiteral("DPH"), 0},
            {QStringLiteral("Stav"), QStringLiteral("Stav"), 0, stavy}};
}

} // namespace

PopisVstupu PopisVstupuProdeje(const QString& jmeno, const QString& titulek) {
    PopisVstupu p;
    p.jmeno = jmeno;
    p.titulek = titulek;
    p.popisekSkladu = QStringLiteral("Sklad");
    p.napovedaSkladu = QStringLiteral("Sklad, ze kterého se vydává");
    p.symboly = false;
    p.odberatel = true;
    p.sloupcePolozek = sloupceProdeje();
    // Counting from 0, positions 2 and 3 of the columns above are Cis_Vyr and Kod_Ozn1.
    p.skryteBezCisla = {2, 3};
    p.boxyPolozky = {
        {QStringLiteral("PC_Zakl"), QStringLiteral("Zákl.cena"), QStringLiteral("Základní cena")},
        {QStringLiteral("Rabat"), QStringLiteral("Rabat"), QStringLiteral("Rabat v procentech")},
        {QStringLiteral("PC_Netto"), QStringLiteral("Cena netto"),
         QStringLiteral("Cena po slevě za jednotku")},
        {QStringLiteral("Cena_Cizi"), QStringLiteral("Cena v cizí měně"),
         QStringLiteral("Cena za jednotku v cizí měně")}};
    p.souctyHlavicky = {{QStringLiteral("Zaklad"), QStringLiteral("Základ")},
                        {QStringLiteral("DPH"), QStringLiteral("DPH")},
                        {QStringLiteral("Cena_Celk"), QStringLiteral("Celkem")}};
    p.popisekDispon = QStringLiteral("Dispon.množství");
    return p;
}

// Members initialise in declaration order. ceny_ therefore exists before the controller receives
// *ceny_, and the closing holder and custom closing exist before the form is built.
VstupDokladu::VstupDokladu(TDataCis& dm, const doklad::Rodina& rodina, PopisVstupu popis,
                           VyberVyrobku& vyber, Uzavreni uzavri, QWidget* parent)
    : dm_(dm), ceny_(std::make_unique<CenyDataCis>(dm)),
      rizeni_(std::make_unique<doklad::RizeniDokladu>(
          dm, rodina, *ceny_, vyber, nastaveniProgramu(), sklad::NastaveniPohybuBehu())),
      uzavreni_(std::make_unique<sklad::UzavreniDokladu>(dm, rodina, sklad::NastaveniPohybuBehu())),
      uzavri_(std::move(uzavri)) {
    // The form is built last because its closing callback captures `this` and reaches uzavreni_
    // and uzavri_. Without a custom closing, the holder's own uzavri closes the document.
    formular_ = std::make_unique<TFormulSkladVstup>(
        *rizeni_,
        [this](int cislo) {
            return uzavri_ ? uzavri_(*uzavreni_, cislo) : uzavreni_->uzavri(cislo);
        },
        std::move(popis), parent);
}

VstupDokladu::~VstupDokladu() = default;

void VstupDokladu::otevriTabulky() {
    // Only tables that exist and are closed get opened, so calling this before every form is
    // harmless.
    for (Table* t : {&rizeni_->hlavicka(), &rizeni_->polozky(), dm_.TableFir, dm_.TableStred,
                     dm_.TableVyr, dm_.TableSklady, dm_.TableSklZas, dm_.TableCisUctu,
                     dm_.TableDruhUctu, dm_.TableZamest, dm_.TableRabSkup, dm_.TableSkonto})
        if (t && !t->active()) t->open();
    // The family's subordinate tables are found by name; a name the data module does not give is
    // skipped.
    for (const QString& podrizena : rizeni_->rodina().vstup.podrizene)
        if (Table* t = dm_.tabulka(podrizena); t && !t->active()) t->open();
    // A controller without a default kind takes its first kind.
    if (rizeni_->vychoziDruh().isEmpty()) rizeni_->setVychoziDruh(rizeni_->prvniDruh());
}

int VstupDokladu::Novy(const QString& vystavil) {
    try {
        otevriTabulky();
        // An error opening tables or creating the header ends here with a message; the form is
        // never shown.
        rizeni_->ZalozHlavicku(vystavil);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return QDialog::Rejected;
    }
    formular_->otevri(TFormulSkladVstup::Stranka::Hlavicka);
    return Platform::current().execModal(*formular_);
}

int VstupDokladu::Otevri(int cislo, TFormulSkladVstup::Stranka stranka) {
    try {
        otevriTabulky();
        Table& h = rizeni_->hlavicka();
        // A pending insert or edit from an earlier use is cancelled, so the seek starts from
        // browse.
        if (h.state() != TableState::Browse) h.cancel();
        // An unknown number returns Rejected without any message.
        if (!h.findKey({cislo})) return QDialog::Rejected;
        rizeni_->setCisloEditovatelne(false);
        // A closed document stays in browse, so the form can only show it.
        if (!rizeni_->uzavren()) h.edit();
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return QDialog::Rejected;
    }
    formular_->otevri(stranka);
    return Platform::current().execModal(*formular_);
}

} // namespace brix
