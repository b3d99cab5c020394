#pragma once
// The main menu's "&Číselníky" wired to the run's code lists.

#include <QString>

#include <functional>

class QWidget;

namespace brix {

class TCiselniky;
class TDataCis;

// Gives a main-menu command (an id of prikazy.h) its handler.
using NastavObsluhu = std::function<void(const QString& prikaz, std::function<void()> obsluha)>;

// Creates the run's code lists as a child of the main window and wires the "&Číselníky"
// commands "&Výrobky", "&Firmy", "&Obory", "&Skonto", "&Rabatní tabulka", "Vý&nosové skupiny",
// "&Měny", "S&klady", "&Celní sazebník", "&Druhy účtů" and "S&třediska" to show their forms modally
// (in normal mode). The fields of business and the partner register, then the revenue groups and
// the product form are created at once; the other lists when first needed. The product form
// converts foreign purchase prices by the pricing engine's PrevodNaTuzemskou.
TCiselniky& PropojCiselniky(QWidget& hlavniOkno, TDataCis& dm, const NastavObsluhu& nastav);

} // namespace brix
