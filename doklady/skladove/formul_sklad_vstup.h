#pragma once
// The entry form of a document (receipts, issues, transfers, delivery notes, issued invoices): a
// header page and an items page without tabs, thin over the document entry controller
// (rizeni_dokladu.h) configured by the family's descriptor and its closing (the closing holder,
// uzavreni.h). The form's description (PopisVstupu) says what the family's pages show: a stock
// document's warehouse address or a sales document's customer with its terms, the item's price
// boxes, the header's totals, the components and variant dialogs, "Vlož pol.". The form moves what
// the user typed into the controller, calls it and shows what it answers; every rule of numbers,
// prices, totals, reservations and closing is the controller's or the posting engine's.

#include "datagrid.h"
#include "field_binding.h"
#include "komponenty.h"
#include "rizeni_dokladu.h"
#include "varianty.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace brix {

class DataGrid;
class EditBox;
class NavigatorTarget;
class StatusBar;

// A box of the entry form: the field it edits, its caption and its hint.
struct BoxVstupu {
    QString pole;
    QString popisek;
    QString napoveda;
};

// What the entry form of one family shows: its captions, the label and hint of the header's
// warehouse, the header boxes it has and the columns of its item grid.
struct PopisVstupu {
    QString jmeno;   // the object name ("TFormulIPrijVstup")
    QString titulek; // the window's caption
    // The caption once the items page has been left for the header; empty: the caption stays.
    QString titulekPoPolozkach;
    QString popisekDruhu = QStringLiteral("Druh");
    QString popisekSkladu;
    QString napovedaSkladu;
    QString popisekCiloveho = QStringLiteral("Na sklad"); // the family's second warehouse
    QString napovedaCiloveho = QStringLiteral("Číslo skladu");
    bool symboly = true; // "Var.symbol", "Zakázka", "Odkaz"
    bool kodOzn3 = false;
    // A purchase document's supplier boxes (name, addresses, numbers, bank, terms, currency) in
    // place of the warehouse's address; the supplier's name box finds the partner
    // (ExitFirma), the currency box the currency (ExitMena). Empty: a stock document.
    QList<BoxVstupu> poleDodavatele;
    QList<GridColumn> sloupcePolozek;
    // The columns hidden (and the order code's width) while products are known by another key.
    int sloupecObjCis = 1;
    QList<int> skryteBezCisla;
    // The header of a sales document: the customer (its short name chooses it) with address and
    // accounting unit, the payment terms and due date, dealer, currency and rebate mode, in
    // place of the stock document's warehouse address.
    bool odberatel = false;
    // The item's boxes after the quantity, each editing the item field of its name. Empty: the
    // stock document's display price, rebate and stock price.
    struct BoxPolozky {
        QString pole;
        QString popisek;
        QString napoveda;
    };
    QList<BoxPolozky> boxyPolozky;
    // The header's totals the items page shows, field and caption. Empty: the stock document's.
    QList<QPair<QString, QString>> souctyHlavicky;
    QString popisekDispon = QStringLiteral("Disponibilní množství");
    // The closing buttons' caption; empty: the family is not closed from its entry form.
    QString popisekUzavreni = QStringLiteral("&Uzavření");
    bool vlozPolozku = false; // "Vlož pol." inserts an item before the current one
    // The header field whose value is the document type of the kinds offered (an invoice's
    // "DruhFa": "FV" or "FZ"); empty: the family's type.
    QString poleTypuDruhu;
    // Where a mixed product's components are kept (the components dialog opens on the quantity);
    // null: the family's items have none.
    std::optional<doklad::UlozisteKomponent> komponenty;
};

// The supplier boxes a purchase document's header starts with (name with its chooser, number,
// addresses, telephone, IČO, DIČ, bank, payment, due date and days); `nazev` captions the name.
QList<BoxVstupu> PoleDodavatele(const QString& nazev);

class TFormulSkladVstup : public QDialog {
    Q_OBJECT
public:
    // The code-list choosers the form opens (F3, "....", an unknown warehouse): each shows its
    // list with the typed text and answers whether a record was chosen; the chosen record is
    // then the current one of the data module's shared table (TableDruhUctu, TableZamest,
    // TableSklady).
    struct Vybery {
        std::function<bool(const QString&)> druh;
        std::function<bool(const QString&)> zamestnanec;
        std::function<bool(const QString&)> sklad;
        // The partner list (its choice the current record of TableFir) and the currency list
        // (answers the chosen code, empty when none was chosen).
        std::function<bool(const QString&)> firma;
        std::function<QString(const QString&)> mena;
    };
    // The partner chooser of a sales header with the short name typed (TableFir current when
    // a partner was chosen).
    using VyberOdberatele = std::function<bool(const QString&)>;
    // The variant dialog of an item whose product keeps variants: the item's new quantity, or
    // null when it was cancelled.
    using VyberVariant = std::function<std::optional<Decimal>(const PolozkaVariant&)>;

    // `uzavri` closes the document of the number as the family's closing holder does.
    TFormulSkladVstup(doklad::RizeniDokladu& rizeni, std::function<bool(int)> uzavri,
                      PopisVstupu popis, QWidget* parent = nullptr);
    ~TFormulSkladVstup() override;

    void setVybery(Vybery v) { vybery_ = std::move(v); }
    void setVyberOdberatele(VyberOdberatele v) { vyberOdberatele_ = std::move(v); }
    void setVyberVariant(VyberVariant v) { vyberVariant_ = std::move(v); }

    enum class Stranka { Hlavicka, Polozky };
    // Shows the header (in insert or edit, or a closed one to look at) on the page; the number
    // box is open while the controller's number is editable.
    void otevri(Stranka stranka);
    Stranka stranka() const;

    // ---- header page
    void ExitCisUctu();          // the number box left: the new-header step
    void ExitDruh();             // the kind chosen: its rounding
    void PrenosSkladu();         // the header's warehouse box left
    void PrenosCilovehoSkladu(); // the second warehouse box (a transfer's target) left
    void ExitDruhCeny();         // a price type chosen
    // The partner's name box left: a sales header's customer (by its short name) or a purchase
    // header's supplier (by its name) into the header.
    void ExitFirma();
    void ExitMena(); // the currency box left: the currency and its rate
    void ButtonPolozkyClick();
    void ButtonOkClick();
    void ButtonZrusClick();
    void ClickUzavriDoklad();
    // ---- items page
    void EnterPorCis(); // KeyPressPorCis
    void ExitVyrobek(); // the product box left with text: NactiVyrobek
    void ExitNazev();   // the name box left with text while the key is CIS_VYR
    void EnterMnozstvi();
    void ExitMnozstvi();
    void ExitCenaZobr();
    void ExitRabat();
    void ExitCenaSkl();
    // A price box of the family left (by the item field it edits).
    void ExitBoxPolozky(const QString& pole);
    void ClickNovaPol();
    void Btn_VlozPolClick();
    void ClickOpravPol();
    void ClickUlozPol();
    void ClickSmazatPol();
    void ClickZrusPol();
    void ButtonPrecislujClick();
    void ButtonHlavickaClick();
    // F3 or "...." in the product box.
    void VyberVyrobku();
    // ---- the customer and terms of a sales header
    void ExitDatVystaveni();  // the issue date left: the due date
    void ExitSplatnost();     // the days left: the due date
    void ExitDatSplatnosti(); // the due date left: the days
    void ExitSkonto();        // the terms code chosen
    // The quantity box entered: the variant dialog where the product keeps variants.
    void VstupMnozstvi();
    // The quantity box left with a mixed product: the components dialog; false when it was
    // cancelled or its result not taken.
    bool KomponentyPolozky();

    // Header page.
    QStackedWidget* PageControl = nullptr;
    QWidget* TabSheetHlavicka = nullptr;
    QWidget* TabSheetPolozky = nullptr;
    EditBox* EditCisUctu = nullptr;
    QComboBox* ComboDruh = nullptr;
    QLabel* LabelPopisDruhu = nullptr;
    QComboBox* ComboVystavil = nullptr;
    EditBox* EditDatVystaveni = nullptr;
    EditBox* EditDatPlneni = nullptr;
    EditBox* EditSklad = nullptr; // the header's warehouse (a receipt's, an issue's source)
    EditBox* EditNazev = nullptr;
    EditBox* EditUlice = nullptr;
    EditBox* EditPSC = nullptr;
    EditBox* EditMesto = nullptr;
    EditBox* EditTelefon = nullptr;
    // The family's second warehouse with its address (null without one).
    EditBox* EditCilSklad = nullptr;
    EditBox* EditNazevU = nullptr;
    EditBox* EditUliceU = nullptr;
    EditBox* EditPSCU = nullptr;
    EditBox* EditMestoU = nullptr;
    EditBox* EditVarSymbol = nullptr;
    EditBox* EditZakazka = nullptr;
    EditBox* EditOdkaz = nullptr;
    EditBox* EditOznObj = nullptr;
    // A sales header's customer and terms (null on a stock document).
    EditBox* EditZkrNazev = nullptr;
    EditBox* EditJmeno = nullptr;
    EditBox* EditICO = nullptr;
    EditBox* EditDIC = nullptr;
    EditBox* EditUJNaz1 = nullptr;
    EditBox* EditSkonto = nullptr;
    EditBox* EditSplatnost = nullptr;
    EditBox* EditDatSplatnosti = nullptr;
    QComboBox* ComboZpusPl = nullptr;
    QComboBox* ComboDealer = nullptr;
    EditBox* EditKodMeny = nullptr;
    QComboBox* ComboZpRabat = nullptr;
    EditBox* EditRabatHlavicky = nullptr;
    QComboBox* ComboDruhCeny = nullptr;
    QTextEdit* EditHlavicka = nullptr;
    QPushButton* ButtonUzavreni = nullptr;
    QPushButton* ButtonPolozky = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonZrus = nullptr;
    StatusBar* StatusBar1 = nullptr;
    // Items page.
    EditBox* EditPorCis = nullptr;
    QLabel* LabelVyrobek = nullptr;
    EditBox* EditVyrobek = nullptr;
    QPushButton* ButtonHledejVyr = nullptr;
    EditBox* EditNazevPol = nullptr;
    EditBox* EditKodOzn1 = nullptr;
    EditBox* EditKodOzn2 = nullptr;
    EditBox* EditKodOzn3 = nullptr;
    QComboBox* ComboSkladPol = nullptr;
    EditBox* EditMJ = nullptr;
    EditBox* EditMnozstvi = nullptr;
    EditBox* EditCenaZobr = nullptr;
    EditBox* EditRabat = nullptr;
    EditBox* EditCenaSkl = nullptr;
    // The supplier boxes by the header field they edit (a purchase document), the currency's
    // among them.
    QMap<QString, EditBox*> BoxyDodavatele;
    EditBox* EditMena = nullptr;
    QLabel* LabelDisponMn = nullptr;
    QLabel* LabelSklCenaC = nullptr;
    QLabel* LabelZobrCenaC = nullptr;
    // Every price box by the item field it edits (EditCenaZobr ... are among them when the
    // family has them), and every total label by its header field.
    QList<QPair<QString, EditBox*>> boxyPolozky;
    QList<QPair<QString, QLabel*>> labelySouctu;
    EditBox* boxPolozky(const QString& pole) const;
    QPushButton* ButtonVlozPol = nullptr;
    DataGrid* GridPolozky = nullptr;
    QPushButton* ButtonNovaPol = nullptr;
    QPushButton* ButtonSmazatPol = nullptr;
    QPushButton* ButtonOpravPol = nullptr;
    QPushButton* ButtonUlozPol = nullptr;
    QPushButton* ButtonZrusPol = nullptr;
    QPushButton* ButtonPrecisluj = nullptr;
    QPushButton* ButtonHlavicka = nullptr;
    QPushButton* ButtonUzavreniPol = nullptr;
    QPushButton* ButtonOkPol = nullptr;
    StatusBar* StatusBar2 = nullptr;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stavbaHlavicky();
    void stavbaOdberatele(QFormLayout* f);
    void stavbaPolozek();
    void nactiHlavicku();
    bool ulozHlavickuZBoxu();
    void nactiPolozku();
    bool ulozPolozkuZBoxu();
    doklad::PoleVstupu pole() const;
    void ukazSoucty();
    void ukazRezim();
    void ukazDisponibilni();
    void nactiDruhy();
    void nactiZamestnance();
    void nactiSklady();
    bool ulozDoklad();
    void zvyrazniPopisDruhu();
    QString poleKlice() const;
    // The document type of the kinds the kind box offers: the header's field where the
    // description names one (an invoice's DruhFa), else the family's.
    QString typDruhu() const;
    // The item's product is mixed from components (it has a recipe) and the family keeps them.
    bool maKomponenty() const;
    void doMnozstvi();
    void vyberSkladu(EditBox* box);
    // The currency list with the typed code; the chosen one into the header.
    void vyberMeny();
    // ExitFirma of a sales header (the customer) and of a purchase header (the supplier).
    void prenosOdberatele();
    void prenosDodavatele();
    // A warehouse box left: the header's (or, `cilovy`, the second) warehouse by the code.
    void prenosSkladu(EditBox* box, bool cilovy);

    doklad::RizeniDokladu& r_;
    std::function<bool(int)> uzavri_;
    PopisVstupu popis_;
    Vybery vybery_;
    VyberOdberatele vyberOdberatele_;
    VyberVariant vyberVariant_;
    FieldBinding hlavicka_;
    FieldBinding polozka_;
    // What the status bars say of the header's and the item's state.
    std::unique_ptr<NavigatorTarget> cilHlavicky_;
    std::unique_ptr<NavigatorTarget> cilPolozek_;
    bool rusi_ = false;     // the form is being cancelled: leaving boxes does nothing
    bool zavira_ = false;   // done() is running
    bool uzavreno_ = false; // closed with the closing: no header step on leaving
    // The quantity box lost the focus to another window only: coming back is no new entry.
    bool mnozstviJenOdlozeno_ = false;
};

} // namespace brix
