#include "formul_dl_vstup.h"

#include "database.h"
#include "datacis.h"
#include "platform.h"
#include "rodina.h"
#include "sestava.h"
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
    if (!tisk.chyba().isEmpty()) return tisk.chyba();
    report::TSestava& s = tisk.sestava();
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
    if (!chyba.isEmpty()) Platform::current().error(chyba);
    return true;
}

std::unique_ptr<VstupDokladu> VstupDodacihoListu(TDataCis& dm, VyberVyrobku& vyber,
                                                 QWidget* parent) {
    return std::make_unique<VstupDokladu>(dm, doklad::dodaciList(), PopisVstupuDL(), vyber,
                                          UzavriDodaciList, parent);
}

} // namespace brix
