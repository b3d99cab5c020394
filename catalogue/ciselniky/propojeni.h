#pragma once
// The code lists of the program: one form per list, created when first needed and kept for
// the run (other forms open them as choosers), over the data module's shared tables. The shell
// creates them and wires the main menu's "&Číselníky" to them (PropojCiselniky).

#include "decimal.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace brix {

class TDataCis;
class RegisterForm;
class TFormulCelSaz;
class TFormulFirma;
class TFormulVyrobky;
class TFormulDruhUctu;
class TFormulKodOzn1;
class TFormulKodOzn2;
class TFormulObor;
class TFormulRabSkup;
class TFormulSklad;
class TFormulSkonto;
class TFormulStredGrid;
class TFormulVynSkup;
class TFormulZeme;
class VyberVyrobku;

class TCiselniky : public QObject {
    Q_OBJECT
public:
    // `okno`: the main window, parent of the forms; `dm`: the run's data module, whose shared
    // tables the forms show.
    TCiselniky(QWidget& okno, TDataCis& dm);
    ~TCiselniky() override;

    // The one instance of the run (null before the shell creates it).
    static TCiselniky* instance();

    TDataCis& dataCis();
    TFormulSkonto& skonto();
    TFormulObor& obor();
    TFormulRabSkup& rabSkup();
    TFormulVynSkup& vynSkup();
    TFormulZeme& zeme();
    TFormulKodOzn1& kodOzn1();
    TFormulKodOzn2& kodOzn2();
    TFormulCelSaz& celSaz();
    TFormulDruhUctu& druhUctu();
    TFormulSklad& sklad();
    TFormulStredGrid& stred();
    TFormulFirma& firmy();
    TFormulVyrobky& vyrobky();
    // The product chooser every item entry form calls (NajdiNeboVyberVyrobek): the product of
    // the typed text, else the quick search or the product register as a chooser.
    VyberVyrobku& volbaVyrobku();

    // The employee register as a chooser (by surname, no search text); the shell, which owns
    // that register, sets it. Without it the dealer box has no chooser.
    void setVyberZamestnance(std::function<bool()> vyber) { vyberZamestnance_ = std::move(vyber); }

    // PrevodNaTuzemskou of the pricing engine (which lies above the catalogue, so the shell
    // hands it in): the product form converts its foreign purchase price by it. Given to the
    // product form when it is made, or at once when it exists.
    using Prevod = std::function<Decimal(const QString& mena, Decimal castka, const QDate& den)>;
    void setPrevod(Prevod prevod);
    // "&Kontrola výrobků" of the product register (the check lies above the catalogue, so the
    // shell hands it in), given to the product form when it is made or at once.
    void setKontrolaVyrobku(std::function<void()> kontrola);

    // Shows a code list as a chooser with a search text in a search column; true when a record
    // was chosen (the current record of the list's shared table).
    static bool vyber(RegisterForm& f, const QString& text = {}, const QString& pole = {});

private:
    template <class F, class... A> F& form(std::unique_ptr<F>& slot, A&&... args);

    QWidget& okno_;
    TDataCis& dm_;
    std::unique_ptr<TFormulSkonto> skonto_;
    std::unique_ptr<TFormulObor> obor_;
    std::unique_ptr<TFormulRabSkup> rabSkup_;
    std::unique_ptr<TFormulVynSkup> vynSkup_;
    std::unique_ptr<TFormulZeme> zeme_;
    std::unique_ptr<TFormulKodOzn1> kodOzn1_;
    std::unique_ptr<TFormulKodOzn2> kodOzn2_;
    std::unique_ptr<TFormulCelSaz> celSaz_;
    std::unique_ptr<TFormulDruhUctu> druhUctu_;
    std::unique_ptr<TFormulSklad> sklad_;
    std::unique_ptr<TFormulStredGrid> stred_;
    std::unique_ptr<TFormulFirma> firmy_;
    std::unique_ptr<TFormulVyrobky> vyrobky_;
    std::unique_ptr<VyberVyrobku> volbaVyrobku_;
    std::function<bool()> vyberZamestnance_;
    Prevod prevod_;
    std::function<void()> kontrolaVyrobku_;
};

} // namespace brix
