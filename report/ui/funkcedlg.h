#pragma once
// The designer's expression dialogs: the expression builder (`TSest_FnEditVyraz`, "Tvorba
// výrazu pro výpočet funkce") that inserts fields, parameters, variables, functions, built-in
// functions and operators at the cursor and checks the expression ("Kontrola") through the
// evaluator, and the user function dialog (`TFunkceDlg`, "Nastavení parametrů funkce").

#include "designsession.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace brix::report {

class TSest_FnEditVyraz : public QDialog {
    Q_OBJECT
public:
    // For a group expression the variables and the user functions are not offered.
    TSest_FnEditVyraz(design::DesignSession& session, const QString& expression, bool forGroup,
                      QWidget* parent = nullptr);
    QString expression() const;

    // Inserts a text at the cursor.
    void insert(const QString& text);
    // "Kontrola": "Výraz je v pořádku." or the error with its position, the cursor put there.
    void KontrolaClick();
    // The text an entry of a list inserts (the lists below in this order, the entry's row).
    QString itemText(QListWidget* list, int row) const;

    QLineEdit* EditVyraz = nullptr;
    QLabel* LabelPozice = nullptr;
    QCheckBox* CheckPodleNazvu = nullptr; // "Položky podle názvu"
    QListWidget* ListPolozky = nullptr;
    QListWidget* ListParametry = nullptr;
    QListWidget* ListPromenne = nullptr;
    QListWidget* ListFunkce = nullptr;
    QListWidget* ListMat = nullptr;
    QListWidget* ListText = nullptr;
    QListWidget* ListDatum = nullptr;
    QListWidget* ListLogicke = nullptr;
    QPushButton* ButtonKontrola = nullptr;

private:
    void showPosition();
    void itemChosen(QListWidgetItem* item);
    design::DesignSession& session_;
};

// The error text of "Kontrola": "Chyba : "text" na pozici n" (n from 1).
QString expressionErrorMessage(const EvalResult& r);

class TFunkceDlg : public QDialog {
    Q_OBJECT
public:
    TFunkceDlg(design::DesignSession& session, const TRadekFunkce& function,
               QWidget* parent = nullptr);
    TRadekFunkce function() const;
    // Opens the builder for the expression.
    void VyrazClick();

    QLineEdit* EditNazev = nullptr;
    QLineEdit* EditPopis = nullptr;
    QComboBox* ComboTyp = nullptr; // "Číselná", "Řetězcová"
    QLineEdit* EditVyraz = nullptr;
    QPushButton* ButtonVyraz = nullptr;
    QLineEdit* EditPocatecni = nullptr;
    QComboBox* ComboNastavit = nullptr; // "Sestavy", "Stránky", "Skupiny 1", ...
    QComboBox* ComboZpracovani = nullptr;
    QComboBox* ComboFormat = nullptr;
    QSpinBox* EditZnaku = nullptr;
    QSpinBox* EditDesetin = nullptr;

private:
    void typeChanged();
    design::DesignSession& session_;
    TRadekFunkce function_;
};

} // namespace brix::report
