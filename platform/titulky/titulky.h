#pragma once
// The captions of the system's message boxes, defined once. The platform layer shows them; the
// engines below it (posting, pricing) name them in the messages they hand up. A header of its
// own so that a library without widgets can name a caption without linking the platform.

#include <QString>

namespace brix::caption {
inline const QString Chyba = QStringLiteral("Chyba");
inline const QString Upozorneni = QStringLiteral("Upozornění");
inline const QString Varovani = QStringLiteral("Varování");
inline const QString Dotaz = QStringLiteral("Dotaz");
inline const QString Informace = QStringLiteral("Informace");
inline const QString Zprava = QStringLiteral("Zpráva");
} // namespace brix::caption
