/*
 * Finds a product for typed text without opening a chooser: by key through the data module, or
 * else by its right-trimmed name, matched ignoring case.
 */
#include "vyber_vyrobku.h"

#include "datacis.h"
#include "util/text_utils.h"

namespace brix {

bool VyberVyrobkuBezVolby::najdi(const QString& text, bool poKlici) {
    if (poKlici) return dm_.NajdiVyrobek(text);
    const QString nazev = OrizniVpravo(text);
    // Blank text or a missing product table finds nothing.
    if (nazev.isEmpty() || !dm_.TableVyr) return false;
    Table& vyr = *dm_.TableVyr;
    if (!vyr.active()) vyr.open();
    LocateOptions o;
    o.caseInsensitive = true;
    return vyr.locate(QStringLiteral("Nazev"), {nazev}, o);
}

bool VyberVyrobkuBezVolby::NajdiNeboVyberVyrobek(const QString& text, bool poKlici) {
    return najdi(text, poKlici);
}

} // namespace brix
