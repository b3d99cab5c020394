/*
 * Two dialogs for the report's user functions. TSest_FnEditVyraz builds an expression text:
 * operator buttons and double-clicks in eight lists insert tokens at the line edit's cursor, a
 * label shows the cursor's 1-based position, and Kontrola has the session check the text, then
 * puts the cursor at the error. TFunkceDlg edits one TRadekFunkce: it holds a copy of the given
 * function, its "..." button opens the builder on the current expression, and function() returns
 * the copy with the widgets' values written over it. Both show check errors through
 * expressionErrorMessage.
 */
#include "funkcedlg.h"

#include "dialogparts.h"
#include "platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brix::report {

using namespace design;

namespace {

// The built-in functions of a list with empty argument places: "LEFT(,)".
QStringList templates(std::initializer_list<const char*> names) {
    QStringList out;
    // Names go in the order asked; a name missing from builtinFunctions yields nothing. A function
    // of three arguments gets two commas ("X(,,)"), and one of zero or one argument gets "X()".
    for (const char* n : names)
        for (const BuiltinFunction& f : builtinFunctions())
            if (qstrcmp(f.name, n) == 0)
                out << QString::fromLatin1(n) + QLatin1Char('(') +
                           QString(std::max(0, f.arguments - 1), QLatin1Char(',')) +
                           QLatin1Char(')');
    return out;
}

QListWidget* list(const QString& caption, const QStringList& items, QGridLayout* grid, int row,
                  int column, QWidget* parent) {
    // The list sits in a captioned group box at the given grid cell; the caller connects the
    // returned list.
    auto* box = new QGroupBox(caption, parent);
    auto* l = new QVBoxLayout(box);
    auto* w = new QListWidget(box);
    w->addItems(items);
    w->setMinimumHeight(90);
    l->addWidget(w);
    grid->addWidget(box, row, column);
    return w;
}

} // namespace

QString expressionErrorMessage(const EvalResult& r) {
    // r.position serves as a 0-based cursor index in KontrolaClick, so it is shown plus one to
    // match the position label.
    return QStringLiteral("Chyba : \"%1\" na pozici %2")
        .arg(expressionErrorText(r.error))
        .arg(r.position + 1);
}

// ---- the expression builder ---------------------------------------------------------------

TSest_FnEditVyraz::TSest_FnEditVyraz(DesignSession& session, const QString& expression,
                                     bool forGroup, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Sest_FnEditVyraz"));
    setWindowTitle(QStringLiteral("Tvorba výrazu pro výpočet funkce"));
    auto* l = new QVBoxLayout(this);
    EditVyraz = new QLineEdit(expression, this);
    EditVyraz->setObjectName(QStringLiteral("EditVyraz"));
    l->addWidget(EditVyraz);
    auto* row = new QHBoxLayout;
    LabelPozice = new QLabel(this);
    LabelPozice->setObjectName(QStringLiteral("LabelPozice"));
    CheckPodleNazvu = new QCheckBox(QStringLiteral("Položky podle názvu"), this);
    row->addWidget(LabelPozice);
    row->addStretch();
    row->addWidget(CheckPodleNazvu);
    l->addLayout(row);

    // The operators at the cursor.
    auto* ops = new QHBoxLayout;
    // The spaced texts are inserted as written, so " AND " arrives padded; the caption and object
    // name use the trimmed text, such as "AND" and "OpAND".
    for (const char* op : {"()", "+", "-", "*", "/", "^", "=", "<", ">", "<>", "<=", ">=", " NOT ",
                           " AND ", " OR ", " IN[]"}) {
        auto* b = new QPushButton(QString::fromLatin1(op).trimmed(), this);
        b->setObjectName(QStringLiteral("Op") + QString::fromLatin1(op).trimmed());
        b->setAutoDefault(false);
        b->setMaximumWidth(48);
        const QString text = QString::fromLatin1(op);
        connect(b, &QPushButton::clicked, this, [this, text] { insert(text); });
        ops->addWidget(b);
    }
    l->addLayout(ops);

    auto* grid = new QGridLayout;
    QStringList fields;
    // The number is padded to three characters for display only, e.g. row 0 shows "#1  " and then
    // the field name. itemText rebuilds the inserted text from the row, not from this entry.
    for (int i = 0; i < session.fieldCount(); ++i)
        fields << QLatin1Char('#') +
                      QString::number(i + 1).leftJustified(3, QLatin1Char(' '), true) +
                      session.report().dataFieldName(i);
    ListPolozky = list(QStringLiteral("Položky tabulky:"), fields, grid, 0, 0, this);
    QStringList params;
    for (int i = 0; i < session.report().Parametry.size(); ++i)
        params << QStringLiteral("&%1 Parametr%1").arg(i + 1);
    ListParametry = list(QStringLiteral("Parametry:"), params, grid, 0, 1, this);
    QStringList vars{QStringLiteral("Datum tisku"), QStringLiteral("Čas tisku"),
                     QStringLiteral("Číslo řádku")};
    // The page number is offered only when the papir is not a detail, so the fixed variables are
    // %1 to %3 or %1 to %4.
    if (!session.papir.isDetail()) vars << QStringLiteral("Číslo stránky");
    QStringList numbered;
    for (int i = 0; i < vars.size(); ++i)
        numbered << QStringLiteral("%%1 %2").arg(i + 1).arg(vars[i]);
    // The group variables keep their numbers (6 + 2g and 7 + 2g from 1).
    for (int g = 0; g < int(session.papir.definition().groups.size()); ++g) {
        // Numbering starts at 6 whatever the fixed variables were: the first group gives %6 and
        // %7, the second %8 and %9, so the list's numbers are not consecutive.
        numbered << QStringLiteral("%%1 Číslo ř. ve sk. %2").arg(6 + 2 * g).arg(g + 1);
        numbered << QStringLiteral("%%1 Číslo skupiny %2").arg(7 + 2 * g).arg(g + 1);
    }
    ListPromenne = list(QStringLiteral("Proměnné:"), numbered, grid, 0, 2, this);
    QStringList fns;
    const TListFunkci& functions = session.papir.definition().functions;
    for (int i = 0; i < functions.size(); ++i)
        fns << QStringLiteral("@%1 %2").arg(i + 1).arg(functions[i].name);
    ListFunkce = list(QStringLiteral("Uživatelské funkce:"), fns, grid, 0, 3, this);
    ListMat = list(QStringLiteral("Matematické:"),
                   templates({"ABS", "INT", "SGN", "MAX", "MIN", "ROUND", "SIN", "COS", "TAN",
                              "COTG", "EXP", "LOG", "ASIN", "ACOS", "ATAN", "ACOTG"}),
                   grid, 1, 0, this);
    ListText =
        list(QStringLiteral("Textové:"),
             templates({"LEFT", "RIGHT", "SUBSTR", "LENGTH", "POS", "UPPER", "LOWER", "LTRIM",
                        "RTRIM", "ALLTRIM", "FORMAT", "CHR", "ORD", "STRTONUM", "NUMTOSTR"}),
             grid, 1, 1, this);
    ListDatum = list(QStringLiteral("Datumové a časové:"),
                     templates({"FORMATDT", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"}),
                     grid, 1, 2, this);
    ListLogicke =
        list(QStringLiteral("Logické a ostatní:"), templates({"IIF", "ISNULL"}), grid, 1, 3, this);
    l->addLayout(grid);
    // A double-click in any list inserts its token through itemChosen.
    for (QListWidget* w : {ListPolozky, ListParametry, ListPromenne, ListFunkce, ListMat, ListText,
                           ListDatum, ListLogicke})
        connect(w, &QListWidget::itemDoubleClicked, this, &TSest_FnEditVyraz::itemChosen);
    // Only picking from these two lists is stopped; the same tokens can still be typed into the
    // line.
    if (forGroup) {
        ListPromenne->setEnabled(false);
        ListFunkce->setEnabled(false);
    }
    auto* bottom = new QHBoxLayout;
    ButtonKontrola = new QPushButton(QStringLiteral("Kontrola"), this);
    ButtonKontrola->setObjectName(QStringLiteral("ButtonKontrola"));
    ButtonKontrola->setAutoDefault(false);
    connect(ButtonKontrola, &QPushButton::clicked, this, &TSest_FnEditVyraz::KontrolaClick);
    bottom->addWidget(ButtonKontrola);
    bottom->addStretch();
    bottom->addWidget(okCancelButtons(this));
    l->addLayout(bottom);
    // The connection exists before the cursor is moved, yet showPosition is also called directly,
    // because the move emits nothing when the cursor is already at the end.
    connect(EditVyraz, &QLineEdit::cursorPositionChanged, this, &TSest_FnEditVyraz::showPosition);
    EditVyraz->setCursorPosition(EditVyraz->text().size());
    showPosition();
}

QString TSest_FnEditVyraz::expression() const {
    return EditVyraz->text();
}

void TSest_FnEditVyraz::showPosition() {
    LabelPozice->setText(QStringLiteral("Pozice: %1").arg(EditVyraz->cursorPosition() + 1));
}

void TSest_FnEditVyraz::insert(const QString& text) {
    EditVyraz->insert(text);
    // Inside "()" and the empty argument places the cursor stays between the parentheses.
    if (text.endsWith(QLatin1Char(')')) || text.endsWith(QLatin1Char(']'))) {
        // The cursor goes back to just after the opening bracket. For "LEFT(,)" (7 characters, "("
        // at 4) it moves back 7 - 4 - 1 = 2; for "()" it moves back 1, and for " IN[]" it moves
        // back 1, into the brackets.
        const qsizetype open =
            text.indexOf(text.endsWith(QLatin1Char(')')) ? QLatin1Char('(') : QLatin1Char('['));
        if (open >= 0)
            EditVyraz->setCursorPosition(EditVyraz->cursorPosition() - int(text.size() - open - 1));
    }
    // A button click takes the focus, so it is handed back to the line for further typing.
    EditVyraz->setFocus();
    showPosition();
}

QString TSest_FnEditVyraz::itemText(QListWidget* w, int row) const {
    if (row < 0) return QString();
    // Fields are inserted by name ("#" and the name) or by 1-based number ("#3" for row 2),
    // whichever the checkbox picks.
    if (w == ListPolozky)
        return CheckPodleNazvu->isChecked()
                   ? QLatin1Char('#') + session_.report().dataFieldName(row)
                   : QStringLiteral("#%1").arg(row + 1);
    const QString entry = w->item(row)->text();
    if (w == ListParametry || w == ListPromenne || w == ListFunkce)
        return entry.section(QLatin1Char(' '), 0, 0); // "&1", "%3", "@2"
    return entry;
}

void TSest_FnEditVyraz::itemChosen(QListWidgetItem* item) {
    if (!item) return;
    QListWidget* w = item->listWidget();
    insert(itemText(w, w->row(item)));
}

void TSest_FnEditVyraz::KontrolaClick() {
    const EvalResult r = session_.checkExpression(EditVyraz->text());
    Platform& ui = Platform::current();
    // A valid expression gets an information box only; the text and cursor stay as they are.
    if (r.ok()) {
        ui.information(QStringLiteral("Výraz je v pořádku."), QStringLiteral("Informace"));
        return;
    }
    MessageBox box;
    box.caption = QStringLiteral("Chyba");
    box.text = expressionErrorMessage(r);
    box.icon = MessageIcon::Warning;
    box.buttons = Button::Ok;
    ui.messageBox(box);
    EditVyraz->setFocus();
    // The cursor goes to the error's 0-based index, so the position label shows the same number as
    // the message.
    EditVyraz->setCursorPosition(r.position);
    showPosition();
}

// ---- the user function ----------------------------------------------------------------------

TFunkceDlg::TFunkceDlg(DesignSession& session, const TRadekFunkce& function, QWidget* parent)
    : QDialog(parent), session_(session), function_(function) {
    setObjectName(QStringLiteral("FunkceDlg"));
    setWindowTitle(QStringLiteral("Nastavení parametrů funkce"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EditNazev = new QLineEdit(function.name, this);
    EditNazev->setObjectName(QStringLiteral("EditNazev"));
    EditPopis = new QLineEdit(function.description, this);
    EditPopis->setObjectName(QStringLiteral("EditPopis"));
    ComboTyp = new QComboBox(this);
    ComboTyp->addItems({QStringLiteral("Číselná"), QStringLiteral("Řetězcová")});
    ComboTyp->setCurrentIndex(function.isText() ? 1 : 0);
    auto* expr = new QHBoxLayout;
    EditVyraz = new QLineEdit(function.expression, this);
    EditVyraz->setObjectName(QStringLiteral("EditVyraz"));
    ButtonVyraz = new QPushButton(QStringLiteral("..."), this);
    ButtonVyraz->setAutoDefault(false);
    expr->addWidget(EditVyraz);
    expr->addWidget(ButtonVyraz);
    EditPocatecni = new QLineEdit(function.initialValue, this);
    ComboNastavit = new QComboBox(this);
    ComboNastavit->addItems({QStringLiteral("Sestavy"), QStringLiteral("Stránky")});
    for (int g = 1; g <= int(session.papir.definition().groups.size()); ++g)
        ComboNastavit->addItem(QStringLiteral("Skupiny %1").arg(g));
    // The entries are report (0), page (1) and then one per group. A level beyond them, e.g. 5
    // with two groups (four entries), leaves nothing selected, and function() then keeps the
    // stored level.
    ComboNastavit->setCurrentIndex(
        function.resetLevel < ComboNastavit->count() ? function.resetLevel : -1);
    form->addRow(QStringLiteral("Název:"), EditNazev);
    form->addRow(QStringLiteral("Popis:"), EditPopis);
    form->addRow(QStringLiteral("Typ:"), ComboTyp);
    form->addRow(QStringLiteral("Výpočetní výraz:"), expr);
    form->addRow(QStringLiteral("Počáteční hodnota:"), EditPocatecni);
    form->addRow(QStringLiteral("Nastavit na začátku"), ComboNastavit);
    ComboZpracovani = new QComboBox(this);
    ComboZpracovani->addItems({QStringLiteral("(Žádné)"), QStringLiteral("Počet"),
                               QStringLiteral("Součet"), QStringLiteral("Průměr"),
                               QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                               QStringLiteral("Směrodat.odch."), QStringLiteral("Relat.sm.odch.")});
    ComboZpracovani->setCurrentIndex(function.aggregation);
    form->addRow(QStringLiteral("Další zpracování:"), ComboZpracovani);
    auto* out = new QGroupBox(QStringLiteral("Výstupní formát:"), this);
    auto* of = new QFormLayout(out);
    ComboFormat = new QComboBox(out);
    ComboFormat->addItems({QStringLiteral("General"), QStringLiteral("Exponent"),
                           QStringLiteral("Fixed"), QStringLiteral("Number"),
                           QStringLiteral("Currency")});
    ComboFormat->setCurrentIndex(function.numberFormat);
    EditZnaku = new QSpinBox(out);
    // QSpinBox clamps the loaded values into 1..18 and 0..18, so function() can return a changed
    // count.
    EditZnaku->setRange(1, 18);
    EditZnaku->setValue(function.totalDigits);
    EditDesetin = new QSpinBox(out);
    EditDesetin->setRange(0, 18);
    EditDesetin->setValue(function.decimals);
    of->addRow(QStringLiteral("Formát:"), ComboFormat);
    of->addRow(QStringLiteral("Celkový počet znaků:"), EditZnaku);
    of->addRow(QStringLiteral("Počet desetinných míst:"), EditDesetin);
    l->addLayout(form);
    l->addWidget(out);
    l->addWidget(okCancelButtons(this));
    connect(ButtonVyraz, &QPushButton::clicked, this, &TFunkceDlg::VyrazClick);
    connect(ComboTyp, &QComboBox::currentIndexChanged, this, &TFunkceDlg::typeChanged);
    // Called once so the enabled state matches the type loaded from the function.
    typeChanged();
}

void TFunkceDlg::typeChanged() {
    // Aggregations and the number format belong to number functions.
    const bool number = ComboTyp->currentIndex() == 0;
    ComboZpracovani->setEnabled(number);
    // The number format's parent is the whole output-format group box, so the digit spin boxes are
    // disabled along with the format.
    ComboFormat->parentWidget()->setEnabled(number);
}

void TFunkceDlg::VyrazClick() {
    // Opened with forGroup false, so every list can be picked from; the line keeps its text unless
    // the builder is accepted.
    TSest_FnEditVyraz builder(session_, EditVyraz->text(), false, this);
    if (Platform::current().execModal(builder) == QDialog::Accepted)
        EditVyraz->setText(builder.expression());
}

TRadekFunkce TFunkceDlg::function() const {
    // Starting from the copy keeps every field the dialog does not show.
    TRadekFunkce f = function_;
    const QString name = EditNazev->text().trimmed();
    // An empty or blank name keeps the function's previous name.
    if (!name.isEmpty()) f.name = name;
    f.description = EditPopis->text();
    f.type = ComboTyp->currentIndex() == 1 ? TRadekFunkce::TextType : TRadekFunkce::NumberType;
    f.expression = EditVyraz->text();
    f.initialValue = EditPocatecni->text();
    if (ComboNastavit->currentIndex() >= 0) f.resetLevel = ComboNastavit->currentIndex();
    // Text functions always store aggregation 0, whatever the combo shows; the number format and
    // digit counts are stored for both types.
    f.aggregation = f.isText() ? 0 : ComboZpracovani->currentIndex();
    f.numberFormat = ComboFormat->currentIndex();
    f.totalDigits = EditZnaku->value();
    f.decimals = EditDesetin->value();
    return f;
}

} // namespace brix::report
