/*
 * Puts together the delivery-note entry: PopisVstupuDL describes the form, and VstupDodacihoListu
 * builds the entry with UzavriDodaciList as its closing step and VariantyPolozkyDL as its variant
 * chooser. Closing commits first and prints the invoice it made afterwards.
 */
#include "formul_dl_vstup.h"

#include "database.h"
#include "datacis.h"
#include "formul_var_vyr_ks.h"
#include "platform.h"
#include "rodina.h"
#include "sestava.h"
#include "table.h"
#include "tisk_dokladu.h"
#include "util/nastaveni.h"
#include "uzavreni.h"

namespace brix {

PopisVstupu PopisVstupuDL() {
    PopisVstupu p =
        PopisVstupuProdeje(QStringLiteral("TFormulDLVstup"), QStringLiteral("Dodací list"));
    p.popisekUzavreni = QStringLiteral("&Uzavři");
    p.vlozPolozku = true;
    p.komponenty = doklad::UlozisteKomponent::dodaciList();
    return p;
}

QString TiskFakturyPoUzavreni(Database& db, const NastaveniProgramu& n, int cisloFaktury) {
    doklad::TiskDokladu tisk(db, doklad::faktura(), cisloFaktury);
    // Returns TiskDokladu's error text, without printing, when the invoice cannot be prepared.
    if (!tisk.chyba().isEmpty()) return tisk.chyba();
    report::TSestava& s = tisk.sestava();
    // At least one copy is printed, e.g. FAV_POCET_TISKU of 0 gives 1; the count is set back to 1
    // afterwards.
    s.PrintCopies = std::max(1, n.FAV_POCET_TISKU);
    if (n.UzFaTiskObr)
        s.PrintPreview();
    else
        s.PrintOn(n.Tiskarna);
    s.PrintCopies = 1;
    return QString();
}

bool UzavriDodaciList(sklad::UzavreniDokladu& u, int cislo) {
    if (!u.uzavri(cislo)) return false;
    // Printing comes after the commit: a print that fails leaves the closing as it is.
    const QString chyba =
        TiskFakturyPoUzavreni(u.dm().database(), nastaveniProgramu(), u.posledni().cisloNavazneho);
    // A print error is shown, yet the result stays true because the closing is already committed.
    if (!chyba.isEmpty()) Platform::current().error(chyba);
    return true;
}

std::optional<Decimal> VariantyPolozkyDL(TDataCis& dm, const PolozkaVariant& polozka,
                                         QWidget* parent) {
    Table radky(dm.database(), QString::fromUtf16(varianty::kRadkyDL));
    radky.open();
    const DataSource zdroj(QStringLiteral("DS_VarDL"), &radky);
    TFormulVarVyrKS dialog(dm, parent);
    // Returns null when the dialog cannot bind DS_VarDL to the lines table, just as when it is
    // cancelled.
    if (!dialog.PripojZdroj(&zdroj)) return std::nullopt;
    dialog.setPolozka(polozka);
    dialog.nacti();
    if (Platform::current().execModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.celkem();
}

std::unique_ptr<VstupDokladu> VstupDodacihoListu(TDataCis& dm, VyberVyrobku& vyber,
                                                 QWidget* parent) {
    auto vstup = std::make_unique<VstupDokladu>(dm, doklad::dodaciList(), PopisVstupuDL(), vyber,
                                                UzavriDodaciList, parent);
    TFormulSkladVstup* formular = &vstup->formular();
    // dm is captured by reference, so the TDataCis must outlive the entry's form.
    formular->setVyberVariant(
        [&dm, formular](const PolozkaVariant& p) { return VariantyPolozkyDL(dm, p, formular); });
    return vstup;
}

} // namespace brix
