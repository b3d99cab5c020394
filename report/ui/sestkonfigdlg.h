#pragma once
// The editor settings dialog (`TSestKonfigDlg`, "Prostředí editoru sestav"): the page
// "Prostředí editoru" with the "EditorSestav" settings and the page "Předvolené hodnoty" with
// the properties new elements start with, their font ("Předvolené písmo ...") and a sample
// "ÁBČDábčd" drawn in a box of the default size. "&Konec" writes both sections to the INI file;
// "&Tiskárna.." opens the printer's setup.

#include "editorsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace brix::report {

class SettingsSample;

class TSestKonfigDlg : public QDialog {
    Q_OBJECT
public:
    TSestKonfigDlg(const design::EditorSettings& settings, const QString& iniPath,
                   QWidget* parent = nullptr);
    design::EditorSettings settings() const;

    void KonecClick();
    void TiskarnaClick();
    void PismoClick();

    QSpinBox* EditRastrX = nullptr;
    QSpinBox* EditRastrY = nullptr;
    QCheckBox* CheckZobrazovat = nullptr;
    QCheckBox* CheckZarovnavat = nullptr;
    QCheckBox* CheckMazaniJedne = nullptr;
    QCheckBox* CheckMazaniVice = nullptr;
    QCheckBox* CheckPosunMimo = nullptr;
    QSpinBox* EditPocetUndo = nullptr;
    QCheckBox* CheckUndoSave = nullptr;
    QCheckBox* CheckShowTree = nullptr;
    QCheckBox* CheckSledPodle = nullptr;
    QCheckBox* CheckPopisyPol = nullptr;
    QCheckBox* CheckPismaAbec = nullptr;
    QSpinBox* EditSirka = nullptr;
    QSpinBox* EditVyska = nullptr;
    QComboBox* ComboZarovnani = nullptr;
    QComboBox* ComboZarovnaniCi = nullptr;
    SettingsSample* Sample = nullptr;

private:
    design::EditorSettings settings_; // the font and what the controls do not show
    QString iniPath_;
};

// The sample text "ÁBČDábčd" in the default font, size and alignment, in a box of the default
// width and height.
class SettingsSample : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSample(QWidget* parent = nullptr);
    void setSettings(const design::EditorSettings& s);
    QSize sizeHint() const override { return QSize(260, 60); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    design::EditorSettings s_;
};

} // namespace brix::report
