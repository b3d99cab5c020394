/*
 * Builds the export dialog and keeps the master table that setMaster checked. On OK it runs either
 * exporting::exportTables or exporting::exportWorkbook under a progress dialog the user can
 * cancel, then reports the result through Platform::current(). OK does no work until setMaster has
 * succeeded, and setDetail and setNames only feed the table export. targetDirectory gives both
 * exports the same directory. ExportDoTabulky and OtevriSesit write and open a workbook for any
 * table.
 */
#include "export_dialog.h"

#include "export/table_export.h"
#include "platform.h"
#include "util/path_resolver.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace brix {

TFormulExportDat::TFormulExportDat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormulExportDat"));
    setWindowTitle(QStringLiteral("Export dat"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The default is a relative directory, so targetDirectory places it under the master's data
    // root.
    EditCesta = new QLineEdit(QStringLiteral("ExportDbf\\"), this);
    // Room for a directory path, not only the default's few letters.
    EditCesta->setMinimumWidth(EditCesta->fontMetrics().averageCharWidth() * 40);
    form->addRow(QStringLiteral("Cesta exportu :"), EditCesta);
    lay->addLayout(form);
    auto* group = new QGroupBox(QStringLiteral("Formát dat"), this);
    auto* gl = new QVBoxLayout(group);
    RadioParadox = new QRadioButton(QStringLiteral("Paradox"), group);
    RadioDbase = new QRadioButton(QStringLiteral("DBase IV"), group);
    RadioText = new QRadioButton(QStringLiteral("Textový soubor"), group);
    RadioXlsx = new QRadioButton(QStringLiteral("Sešit (xlsx)"), group);
    RadioXlsx->setToolTip(QStringLiteral("Sešit tabulkového procesoru, který se po exportu "
                                         "otevře; čísla a data jako čísla a data"));
    RadioParadox->setChecked(true);
    gl->addWidget(RadioParadox);
    gl->addWidget(RadioDbase);
    gl->addWidget(RadioText);
    gl->addWidget(RadioXlsx);
    lay->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QStringLiteral("&Zruš"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    cancel->setObjectName(QStringLiteral("ButtonZrus"));
    // OK goes through ButtonOkClick, which calls accept itself only after a successful export, so
    // a failed export keeps the dialog open.
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    lay->addWidget(buttons);
}

bool TFormulExportDat::setMaster(Table* master) {
    // Cleared first, so a failed call does not leave a master from an earlier call attached.
    master_ = nullptr;
    if (!master) {
        Platform::current().error(QStringLiteral("Není zadán zdroj dat."));
        return false;
    }
    if (!master->active()) {
        Platform::current().error(
            QStringLiteral("Tabulka %1 není otevřena.").arg(master->def().address()));
        return false;
    }
    master_ = master;
    return true;
}

QString TFormulExportDat::targetDirectory() const {
    QString dir = EditCesta->text().trimmed();
    if (dir.isEmpty()) dir = QStringLiteral("ExportDbf\\");
    // The slash form is used only to test whether the path is absolute, and it is returned when
    // the path is absolute or no master is set. A relative entry such as the default goes to
    // resolvePath in its original backslash form, under the master's data root.
    QString unix = QString(dir).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(unix) || !master_) return unix;
    return resolvePath(master_->database().root(), dir).path;
}

void TFormulExportDat::ButtonOkClick() {
    // Without a master, setMaster failed or was never called: the dialog closes as if done and
    // writes nothing.
    if (!master_) {
        accept();
        return;
    }
    // The workbook choice is handled in its own branch below, so this picks among the three table
    // formats, with Paradox as the fallback.
    exporting::Format f = RadioDbase->isChecked()  ? exporting::Format::Dbase
                          : RadioText->isChecked() ? exporting::Format::Text
                                                   : exporting::Format::Paradox;
    const qint64 total = master_->recordCount();
    // The range is clamped to int; a record count above INT_MAX keeps the bar at its maximum.
    QProgressDialog progress(QStringLiteral("Probíhá export dat..."), QStringLiteral("&Zruš"), 0,
                             int(qMin<qint64>(total, INT_MAX)), this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the export lasts more than half a second.
    progress.setMinimumDuration(500);
    // Given to the exporters as their progress callback: it moves the bar and returns false once
    // Zruš is pressed, which stops the export as failed.
    const auto pokracuj = [&](qint64 n) {
        progress.setValue(int(qMin<qint64>(n, INT_MAX)));
        return !progress.wasCanceled();
    };
    if (RadioXlsx->isChecked()) {
        // The master's records only, as the text file has them.
        QString chyba, sesit;
        {
            // The busy cursor lives only for the export, so it is gone before any message box.
            BusyCursor busy;
            sesit = exporting::exportWorkbook(*master_, targetDirectory(), &chyba, pokracuj);
        }
        progress.reset(); // before any box: the progress must not come up over it
        // An empty path means failure; chyba then holds the reason, including a cancel.
        if (sesit.isEmpty()) {
            Platform::current().error(chyba);
            EditCesta->setFocus();
            return;
        }
        OtevriSesit(sesit);
        accept();
        return;
    }
    exporting::Result r;
    {
        BusyCursor busy;
        r = exporting::exportTables(f, targetDirectory(), *master_, detail_, pokracuj, names_);
    }
    progress.reset();
    if (!r.ok) {
        // Nothing was written as asked: the dialog stays for another directory or format.
        Platform::current().error(r.error);
        EditCesta->setFocus();
        return;
    }
    QStringList lines;
    lines << QStringLiteral("Export dat je hotov.")
          << QStringLiteral("Záznamů: %1 do souboru %2")
                 .arg(r.masterRecords)
                 .arg(QDir::toNativeSeparators(r.files.value(0)));
    // The item line appears only when a detail cursor was exported and a second file came back.
    if (detail_ && r.files.size() > 1)
        lines << QStringLiteral("Položek: %1 do souboru %2")
                     .arg(r.detailRecords)
                     .arg(QDir::toNativeSeparators(r.files.value(1)));
    Platform::current().information(lines.join(QLatin1Char('\n')));
    accept();
}

void TFormulExportDat::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString ExportDoTabulky(Table& t, const QString& adresar) {
    if (t.fieldCount() == 0) return QString();
    const QString dir =
        adresar.isEmpty() ? resolvePath(t.database().root(), u"Prac_Db").path : adresar;
    QString error;
    QString path;
    {
        BusyCursor busy;
        path = exporting::exportWorkbook(t, dir, &error);
    }
    if (path.isEmpty()) {
        Platform::current().error(error);
        return QString();
    }
    // The path is returned even when nothing opens the workbook, since the file itself was
    // written.
    OtevriSesit(path);
    return path;
}

void OtevriSesit(const QString& path) {
    // Only a failed open is reported, and the message names the path so the user can open the file
    // by hand.
    if (!Platform::current().openDocument(path))
        Platform::current().error(
            QStringLiteral("Sešit %1 byl uložen, ale žádná aplikace jej neotevřela.").arg(path));
}

} // namespace brix
