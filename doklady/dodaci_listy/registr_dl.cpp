/*
 * Stores and reads the two delivery-note import paths in one text file under the data root, and
 * builds the import and customs-summary settings for delivery notes. The settings are built once,
 * on first call, and returned by reference after that. The import runs the shared document import
 * with these settings and then writes out the notes it refused.
 */
#include "registr_dl.h"

#include "codec.h"
#include "datacis.h"
#include "rodina.h"
#include "util/path_resolver.h"

#include <QDir>
#include <QFileInfo>

namespace brix::dodaci_listy {

const QString kCestaImportu = QStringLiteral("Ext_Ucty\\DodListy\\CestaImp.txt");

CestyImportu NactiCestyImportu(const QString& datovyKoren) {
    CestyImportu c;
    QStringList radky;
    const QString soubor = resolvedFilePath(datovyKoren, kCestaImportu);
    // A missing path, a missing file and a failed read all give the same empty paths, so the
    // caller cannot tell them apart.
    if (soubor.isEmpty() || !QFileInfo::exists(soubor) || !readTextLines(soubor, &radky)) return c;
    // value() gives an empty string for a line that is not there, so a file with one line gives an
    // empty item path.
    c.hlavicky = radky.value(0).trimmed();
    c.polozky = radky.value(1).trimmed();
    return c;
}

bool UlozCestyImportu(const QString& datovyKoren, const CestyImportu& cesty) {
    const QString soubor = resolvedFilePath(datovyKoren, kCestaImportu);
    if (soubor.isEmpty()) return false;
    // The folder is created first so that the first save on a new data root has somewhere to
    // write. The result of mkpath is not checked, so only the write's result decides the return
    // value.
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    return writeTextLines(soubor, {cesty.hlavicky, cesty.polozky});
}

const sklad::PopisImportu& PopisImportuDL() {
    static const sklad::PopisImportu p = [] {
        sklad::PopisImportu p;
        p.vsechnaPole = true;
        p.vymazat = {QStringLiteral("Cis_Doklad"), QStringLiteral("Faktura")};
        p.pokracovat = true;
        return p;
    }();
    return p;
}

sklad::VysledekImportu ImportDodacichListu(TDataCis& dm, const CestyImportu& cesty,
                                           const QString& druh) {
    sklad::VysledekImportu v = sklad::ImportDokladu(dm, doklad::dodaciList(), cesty.hlavicky,
                                                    cesty.polozky, druh, PopisImportuDL());
    sklad::ZapisOdmitnute(dm.database(), v.odmitnute);
    return v;
}

const sklad::PopisJCD& PopisJCDDL() {
    static const sklad::PopisJCD p = [] {
        sklad::PopisJCD p;
        p.polozky = doklad::dodaciList().polozky;
        return p;
    }();
    return p;
}

} // namespace brix::dodaci_listy
