/*
 * Builds the catalogue entry forms for payment terms, fields of business, rebate and revenue
 * groups, currencies, code designations, customs tariff, document kinds, warehouses and cost
 * centres. Each constructor hands TFormulCiselnik four things: its form name, the table it edits,
 * a RegisterConfig made by an immediately invoked lambda on top of zaklad, and the list of fields.
 * Each field carries a label, a hint, a box kind and an allowed range. Some forms add checks in
 * kontrolaVstupu: on a problem they report it or ask a question, focus the box concerned and
 * return false. The currency form vets deletions, the document-kind form finds the next account
 * number, and the warehouse and cost-centre forms wire extra controls after the base is built.
 */
#include "formulare.h"

#include "number_series.h"
#include "platform.h"
#include "pravidla.h"
#include "util/nastaveni.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>

namespace brix {

namespace {

using B = PoleCiselniku::Box;
using P = PoleCiselniku;
using F = EditBox::Format;

// Days, counts and numbers of small-integer fields that cannot be negative.
constexpr double kMaxSmall = 32767;

// Hint shared by the price-kind list of document kinds; the codes it explains are the list's own
// items IP, MO, NC and VO.
const QString kDruhyCen = QStringLiteral("MO-maloobchodní, VO - velkoobchodní, IP-interní pohyb, "
                                         "NC-nák.ceny");

// Every form's config starts here; order names the key columns, several joined by ';' as the
// currencies and document kinds do.
RegisterConfig zaklad(const QString& caption, const QString& order) {
    RegisterConfig c;
    c.caption = caption;
    c.order = order;
    return c;
}

} // namespace

// --- payment terms ---------------------------------------------------------------------------

TFormulSkonto::TFormulSkonto(Table& skonto, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulSkonto"), skonto,
          [] {
              // The lambda is invoked on the spot, so the base constructor receives a finished
              // config; every form in this file builds its config the same way.
              RegisterConfig c = zaklad(QStringLiteral("Platební podmínky"), "PC_skonto");
              c.searchItems = {{QStringLiteral("&Císlo skonta"), QStringLiteral("PC_Skonto")}};
              c.printItems = {{QStringLiteral("&Seznam plat.podm."),
                               QStringLiteral("ciselnik\\SkontoSezn"),
                               {}}};
              c.printManagerPrefix = QStringLiteral("PrSko_");
              return c;
          }(),
          {P("PC_skonto", "Poř.číslo", "Pořadové číslo platební podmínky 1 - 32767")
               .vRozsahu(1, kMaxSmall),
           {"Popis", "Popis", "Popis platební podmínky"},
           P("Splatnost", "Splatnost", "Počet dní mezi vystavením a splatností")
               .vRozsahu(0, kMaxSmall),
           P("Skonto_dni", "Skonto za dní", "Do kolika dní od vystavení platí skonto")
               .vRozsahu(0, kMaxSmall),
           P("Skonto_pr", "Skonto %", "Skonto v % při placení do stanoveného počtu dní")
               .vRozsahu(0, 100),
           P("Penale", "Penále %", "Penále v % za pozdní platbu").vRozsahu(0, 100),
           P("Odkl_pen", "Odklad penále", "Počet dní, po které se penále neúčtuje")
               .vRozsahu(0, kMaxSmall),
           {"Zpus_pl", "Způsob platby", "Text způsobu platby"}},
          parent) {}

// VarovaniSkonta gives a question only for some pairs of due days and discount days. With none the
// entry is accepted; otherwise the user's yes accepts it and a no sends focus back to Skonto_dni.
bool TFormulSkonto::kontrolaVstupu() {
    EditBox* splatnost = editBox(QStringLiteral("Splatnost"));
    EditBox* skontoDni = editBox(QStringLiteral("Skonto_dni"));
    const std::optional<QString> otazka =
        VarovaniSkonta(splatnost->integerValue(), skontoDni->integerValue());
    // By short-circuit, askYesNo is reached only when there is a question to ask.
    if (!otazka || Platform::current().askYesNo(*otazka, caption::Varovani)) return true;
    focusEntryWidget(skontoDni);
    return false;
}

// --- fields of business ----------------------------------------------------------------------

TFormulObor::TFormulObor(Table& obor, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulObor"), obor,
          [] {
              // Cis_obor's upper limit is kPocetOboru, the same count that sizes the Rabat fields
              // of the rebate groups.
              RegisterConfig c = zaklad(QStringLiteral("Obory činnosti"), "Cis_obor");
              c.searchItems = {{QStringLiteral("&Císlo oboru"), QStringLiteral("Cis_Obor")}};
              c.printItems = {
                  {QStringLiteral("&Seznam oborů"), QStringLiteral("ciselnik\\OborSezn"), {}}};
              c.printManagerPrefix = QStringLiteral("PrObor_");
              return c;
          }(),
          {P("Cis_obor", "Číslo oboru", "Číslo oboru 1 - 20, vybírá sloupec rabatu")
               .vRozsahu(1, kPocetOboru),
           {"Popis", "Popis", "Oficiální popis oboru"},
           {"Int_popis", "Popis interně", "Popis oboru pro vnitřní potřebu"},
           {QStringLiteral("Poznámka"), "Poznámka", "Poznámka - libovolný text", B::Memo}},
          parent) {}

// --- rebate groups ---------------------------------------------------------------------------

TFormulRabSkup::TFormulRabSkup(Table& rabSkup, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulRabSkup"), rabSkup,
          [] {
              // Rebate groups are ordered by their number but searched by name.
              RegisterConfig c = zaklad(QStringLiteral("Rabatní skupiny"), "Cis_RabSkup");
              c.searchItems = {{QStringLiteral("&Název"), QStringLiteral("Nazev")}};
              c.printItems = {{QStringLiteral("&Seznam rab.skup."),
                               QStringLiteral("ciselnik\\RabSkupSezn"),
                               {}}};
              c.printManagerPrefix = QStringLiteral("PrRabSk_");
              // Enter does not move between boxes on this form; the other forms here leave the
              // setting as zaklad gives it.
              c.enterMovesBetweenBoxes = false;
              return c;
          }(),
          [] {
              // Built by a lambda because the list grows in a loop: after the fixed fields come
              // one Rabat field per field of business, each limited to 0-100.
              QList<PoleCiselniku> p{
                  P("Cis_RabSkup", "Číslo 1-999 - povinné", "Číslo rabatní skupiny 1 - 999")
                      .vRozsahu(1, 999),
                  {"Nazev", "Název", "Popis rabatní skupiny"},
                  {"PoslCisVyr", "Posl.č.výrobku", {}, B::JenMrizka}};
              // Counting from 1 makes the names match field-of-business numbers, e.g. i = 3 gives
              // Rabat3 labelled "Sleva pro obor firmy 3".
              for (int i = 1; i <= kPocetOboru; ++i)
                  p.push_back(P(QStringLiteral("Rabat%1").arg(i),
                                QStringLiteral("Sleva pro obor firmy %1").arg(i),
                                QStringLiteral("Sleva v % pro firmy oboru %1").arg(i))
                                  .vRozsahu(0, 100));
              return p;
          }(),
          parent) {}

// --- revenue groups --------------------------------------------------------------------------

TFormulVynSkup::TFormulVynSkup(Table& vynSkup, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulVynSkup"), vynSkup,
          [] {
              RegisterConfig c = zaklad(QStringLiteral("Výnosové skupiny"), "PC_VynSkup");
              c.searchItems = {{QStringLiteral("&Císlo výn.skup."), QStringLiteral("PC_VynSkup")}};
              c.printItems = {{QStringLiteral("&Seznam výn.skupin"),
                               QStringLiteral("ciselnik\\VynSkupSezn"),
                               {}}};
              c.printManagerPrefix = QStringLiteral("PrVS_");
              return c;
          }(),
          {P("PC_VynSkup", "Číslo výn.skup.", "Číslo výnosové skupiny 1 - 999").vRozsahu(1, 999),
           {"Popis", "Popis",
            "Popis výnosové skupiny; první slovo seskupuje skupiny ve stromu výrobků"}},
          parent) {}

// --- currencies ------------------------------------------------------------------------------

TFormulZeme::TFormulZeme(Table& meny, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulZeme"), meny,
          [] {
              // Rows are ordered by Platnost_Od, and by KOD_Meny within one date.
              RegisterConfig c = zaklad(QStringLiteral("Měny"), "Platnost_Od;KOD_Meny");
              c.searchItems = {{QStringLiteral("&Název"), QStringLiteral("Nazev")}};
              c.printItems = {
                  {QStringLiteral("&Seznam měn"), QStringLiteral("ciselnik\\ZemeSezn"), {}}};
              c.printManagerPrefix = QStringLiteral("PrMena_");
              return c;
          }(),
          {{"Platnost_Od", "Platnost Od", "Kurs platí od tohoto dne"},
           P("KOD_Meny", "Kód měny", "Mezinárodní třípísmenný kód měny").velkaPismena(),
           {"KOD_Zeme", "Kód země", "Kód země"},
           {"Nazev", "Název", "Země a popis měny"},
           {"Mena", "Popis měny", "Místní název měny"},
           {"Kurs", "Kurs",
            "Kč za počet jednotek měny daný koeficientem (0 - přepočet přes kurz k EUR)"},
           {"Zaokr", "Zaokrouhlení", "Zaokrouhlení dokladů v této měně"},
           {"Kurs_EUR", "Kurs k EUR", "Pevný přepočítací kurs k euru"},
           {"Koef", "&Koeficient", "Počet jednotek měny, pro který platí kurs"}},
          parent) {}

// KontrolaKurzu weighs rate, unit count and euro rate together; a rejection carries both the
// message and the name of the box to focus.
bool TFormulZeme::kontrolaVstupu() {
    const std::optional<OdmitnutiMeny> odmitnuti =
        KontrolaKurzu(editBox(QStringLiteral("Kurs"))->numberValue(),
                      editBox(QStringLiteral("Koef"))->numberValue(),
                      editBox(QStringLiteral("Kurs_EUR"))->numberValue());
    if (!odmitnuti) return true;
    Platform::current().error(odmitnuti->zprava);
    focusEntryWidget(editBox(odmitnuti->pole));
    return false;
}

// Only a deletion from the browse view with a current record is vetted; while entry is shown, or
// with no record, the base deletion runs unchecked.
void TFormulZeme::SmazatClick() {
    Table& meny = table();
    if (!entryShown() && meny.active() && meny.hasRecord()) {
        try {
            // The currency's code and the program's domestic currency go to OdmitnutiSmazaniMeny;
            // any reason it returns is shown and nothing is deleted.
            if (const std::optional<QString> odmitnuti = OdmitnutiSmazaniMeny(
                    meny.database(), meny.field(QStringLiteral("KOD_Meny")).asString(),
                    nastaveniProgramu().DomaciMena)) {
                Platform::current().error(*odmitnuti);
                return;
            }
        } catch (const StorageError& e) {
            reportStorageError(e);
            return;
        }
    }
    // Reached when no check ran or the check found no reason to refuse.
    TFormulCiselnik::SmazatClick();
}

// --- code designations -----------------------------------------------------------------------

TFormulKodOzn1::TFormulKodOzn1(Table& kodOzn1, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulKodOzn1"), kodOzn1,
          [] {
              RegisterConfig c = zaklad(QStringLiteral("Kódové označení 1"), "Kod_Ozn1");
              c.searchItems = {{QStringLiteral("&Hledej"), QStringLiteral("Kod_Ozn1")}};
              c.searchMenuIsItem = true;
              c.sortItems = {{QStringLiteral("&Kódové označení"), QStringLiteral("Kod_Ozn1")}};
              c.printManagerPrefix = QStringLiteral("PrKO1_");
              c.openErrorNotice = QStringLiteral("Opište číslo chyby a kontaktujte Velmarka");
              return c;
          }(),
          {{"Kod_Ozn1", "Kódové označení", "Kódové označení výrobku"},
           {"Popis", "Popis", "Popis kódového označení"},
           {"Poznamka", "Poznámka", "Poznámka - libovolný text", B::Memo}},
          parent) {}

TFormulKodOzn2::TFormulKodOzn2(Table& kodOzn2, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulKodOzn2"), kodOzn2,
          [] {
              // Sets only caption, order and print prefix: no search or print items of its own.
              RegisterConfig c = zaklad(QStringLiteral("Kódové označení 2"), "Kod_Ozn2");
              c.printManagerPrefix = QStringLiteral("PrKO2_");
              return c;
          }(),
          {{"Kod_Ozn2", "Kódové označení", "Druhé kódové označení výrobku"},
           {"Popis", "Popis", "Popis kódového označení"},
           {"Poznamka", "Poznámka", "Poznámka - libovolný text", B::Memo}},
          parent) {}

// --- customs tariff --------------------------------------------------------------------------

TFormulCelSaz::TFormulCelSaz(Table& clo, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulCelSaz"), clo,
          [] {
              RegisterConfig c = zaklad(QStringLiteral("Vstup celního sazebníku"), "Cis_celsaz");
              c.searchItems = {{QStringLiteral("&Celní číslo"), QStringLiteral("Cis_celsaz")}};
              // The character-printer list while character printing is set on now.
              c.printItems = {
                  {QStringLiteral("&Seznam čísel celního sazebníku"), {}, [](RegisterForm&) {
                       // Evaluated each time the list is printed, so ZnTisk is read at print time
                       // rather than when the form is built.
                       return SablonaCelnihoSazebniku(nastaveniProgramu().ZnTisk);
                   }}};
              c.newHasF5 = false;
              c.escapeQuestion = QStringLiteral("Chceš opravdu skončit bez záznamu ?");
              return c;
          }(),
          {{"Cis_celsaz", "Číslo cel.saz.", "Osmimístné číslo celního sazebníku"},
           {"D_kod",
            "Doplňkový kód",
            "Doplňkový kód (lze zapsat i jiný)",
            B::SeznamAJine,
            {"", "00", "01", "90"}},
           {"Nazev", "Název", "Popis skupiny celního sazebníku"},
           {"Jednotka",
            "Jednotka",
            "Jednotka celního sazebníku",
            B::Seznam,
            {"NAR", "UNS", "TNN", "MTQ", "NPR", "MTR", "MTK", ""}},
           P("Clo", "Clo", "Clo v % pro nákupní cenu výrobků").vRozsahu(0, 100),
           P("DPH", "DPH", "Sazba DPH v %", B::SeznamAJine, {"0", "5", "22"}).vRozsahu(0, 100),
           {"Sleva_Eur", "Sleva EUR", "Skupina má preferenci", B::Zaskrtnuti},
           P("Sazba_EUR", "Sazba EUR", "Preferenční sleva v % z cla").vRozsahu(0, 100),
           {"Poznamka", "Poznámka", "Poznámka - libovolný text", B::Memo},
           {"Spotr_Dan", "Spotřební daň", "Spotřební daň za jednotku objemu"}},
          parent) {}

// --- document kinds --------------------------------------------------------------------------

TFormulDruhUctu::TFormulDruhUctu(Table& druhyUctu, Table* cisUctu, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulDruhUctu"), druhyUctu,
          [] {
              // The key has two columns, Typ_Uctu then Druh.
              RegisterConfig c = zaklad(QStringLiteral("Vstup druhu účtu"), "Typ_Uctu;Druh");
              c.searchItems = {{QStringLiteral("&Typ účtu"), QStringLiteral("Typ_Uctu")}};
              c.printItems = {{QStringLiteral("&Seznam čísel účtů"),
                               QStringLiteral("ciselnik\\CisUctuSezn"),
                               {}}};
              return c;
          }(),
          {{"Typ_Uctu",
            "Typ účtu",
            "DL,FV,3-DLP,4-FaP,A-Výdejka,C-Prijemka,J-Kasa,K-Kasa uz.,OV;OP;FZ-zál.fav",
            B::Seznam,
            {"3", "4", "A", "C", "DL", "FV", "FZ", "J", "K", "OP", "OV"}},
           P("Druh", "Druh", "Libovolný třípísmenný kód druhu - povinné").velkaPismena(),
           {"Popis", "Popis", "Popis druhu účtu"},
           {"Druh_ceny", "Druh ceny", kDruhyCen, B::Seznam, {"IP", "MO", "NC", "VO"}},
           {"ZaokrPol", "Zaokrouhlení cen", "Zaokrouhlení cen položek"},
           {"ZaokrHla", "Zaokrouhlení účtu", "Zaokrouhlení celkové částky účtu"}},
          parent),
      cisUctu_(cisUctu) {}

// Returns -1 when the form was given no account-number table. Otherwise it opens the table if it
// was closed and asks the free function. It closes the table again only if it opened it, leaving
// it as it found it.
qint64 TFormulDruhUctu::DalsiCisloUctu(const QString& typ, const QString& druh, qint64 cislo) {
    if (!cisUctu_) return -1;
    const bool otevrena = cisUctu_->active();
    if (!otevrena) cisUctu_->open();
    // Qualified with brix:: so the free function is called, not this member of the same name.
    const qint64 n = brix::DalsiCisloUctu(*cisUctu_, typ, druh, cislo);
    if (!otevrena) cisUctu_->close();
    return n;
}

// --- warehouses ------------------------------------------------------------------------------

TFormulSklad::TFormulSklad(Table& sklady, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulSklad"), sklady,
          [] {
              // Warehouses are ordered by number but searched by name.
              RegisterConfig c = zaklad(QStringLiteral("Sklady"), "Cis_Sklad");
              c.searchItems = {{QStringLiteral("&Název"), QStringLiteral("Nazev")}};
              c.printItems = {
                  {QStringLiteral("&Seznam skladů"), QStringLiteral("ciselnik\\SkladSezn"), {}}};
              return c;
          }(),
          {{"Cis_Sklad", "Číslo skladu", "Číslo skladu"},
           {"Nazev", "Název", "Název skladu"},
           {"Ulice", "Ulice", "Ulice"},
           {"Mesto", "Město", "Město"},
           P("PSC", "PSČ", "Poštovní směrovací číslo").tvar(F::Psc),
           {"Cis_Stred", "Středisko", "Středisko skladu (F3 - výběr)"},
           {"Banka", "Banka", "Banka"},
           {"Ucet", "Účet", "Číslo účtu"},
           {"Sm_kod", "Směr.kód", "Směrový kód banky"},
           {"Tlf", "Telefon", "Telefon"},
           {"Fax", "Fax", "Fax"},
           {"Kontakt", "Kontakt", "Kontaktní osoba"},
           {"Cis_Obor", "Obor", "Rabatní třída 1 - 20 pro ceny VO a MO dokladů skladu", B::Text},
           {"Druh_Ceny",
            "Druh ceny",
            "IP-skladová cena, MO-maloobchodní, NC-nákupní, VO-velkoobchodní",
            B::Seznam,
            {"IP", "MO", "NC", "VO"}}},
          parent) {
    // The chooser is wired only when the form has a Cis_Stred box.
    if (EditBox* stred = editBox(QStringLiteral("Cis_Stred"))) {
        stred->setChooser(true);
        // On a chooser request the vyberStrediska_ callback, if set, fills klic. The box takes
        // klic only when the callback returns true, and focus returns to the box either way.
        connect(stred, &EditBox::chooserRequested, this, [this, stred] {
            QString klic;
            if (vyberStrediska_ && vyberStrediska_(klic)) stred->setText(klic);
            stred->lineEdit()->setFocus();
        });
    }
}

// OborSkladu checks the text of Cis_Obor and fills zprava when it refuses it; the message is shown
// and focus goes back to that box.
bool TFormulSklad::kontrolaVstupu() {
    EditBox* obor = editBox(QStringLiteral("Cis_Obor"));
    QString zprava;
    if (OborSkladu(obor->text(), &zprava)) return true;
    Platform::current().error(zprava);
    obor->lineEdit()->setFocus();
    return false;
}

// --- cost centres ----------------------------------------------------------------------------

TFormulStredGrid::TFormulStredGrid(Table& stredisko, QWidget* parent)
    : TFormulCiselnik(
          QStringLiteral("TFormulStredGrid"), stredisko,
          [] {
              RegisterConfig c = zaklad(QStringLiteral("Vstup středisek"), "Stredisko");
              c.searchItems = {{QStringLiteral("&Středisko"), QStringLiteral("Stredisko")}};
              c.printItems = {{QStringLiteral("&Seznam středisek"),
                               QStringLiteral("\\ciselnik\\StredSezn"),
                               {}}};
              c.printManagerPrefix = QStringLiteral("PrStred_");
              c.filterItem = false; // "&Filtr" is in the menu bar itself
              return c;
          }(),
          {{"Stredisko", "Středisko", "4 znakové označení střediska"},
           {"Nazev", "Název", "Název střediska"},
           {"Ulice", "Ulice", "Ulice"},
           {"Mesto", "Město", "Město"},
           P("PSC", "PSČ", "Poštovní směrovací číslo").tvar(F::Psc),
           {"Telefon", "Telefon", "Telefon"},
           {"Path_Export", "Cesta pro export", "Adresář, do kterého středisko exportuje"}},
          parent) {
    MenuFiltrHlavni = new QAction(QStringLiteral("&Filtr"), this);
    // Inserted before the print menu when there is one; a null action makes insertAction append it
    // at the end of the menu bar.
    MainMenu->insertAction(MenuTisk ? MenuTisk->menuAction() : nullptr, MenuFiltrHlavni);
    connect(MenuFiltrHlavni, &QAction::triggered, this, [this] { filtrClick(); });
    addBrowseAction(MenuFiltrHlavni);
}

} // namespace brix
