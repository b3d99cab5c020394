#pragma once
// A new open document from a text, as `brix-db doklad ROOT RODINA nacti FILE.csv` and the demo
// make it: header fields as "pole=hodnota" lines, then items "klic;mnozstvi[;cena]" (the product
// by the main product key). The document goes through the entry controller and is priced as its
// form prices it; it is one transaction: a text that stops anywhere leaves nothing, and the
// message names the line.

#include <QString>

namespace brix {
class TDataCis;
}

namespace brix::doklad {

struct Rodina;

struct VysledekNacteni {
    int cislo = 0; // the new document's number; 0 when nothing was saved
    QString chyba; // why not, one line or more, the last "Ze souboru nebylo uloženo nic."
};

// `soubor` names the text in the messages.
VysledekNacteni NactiDoklad(TDataCis& dm, const Rodina& rodina, const QString& text,
                            const QString& soubor);

} // namespace brix::doklad
