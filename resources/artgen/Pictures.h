// Every picture the program carries, each made by one function from fixed inputs, so the same
// build of the generator always writes the same bytes.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace pictures {

// One look of the main bar. `bitmap` numbers the 275 x 45 background, `frame` the 21 x 41 frame PNG
// that sits under the bank logo; the two numbering schemes differ.
struct Skin {
    QString name;
    int bitmap;
    int frame;
    QColor top;
    QColor bottom;
    QColor rim; // the light frame along the edge
};

struct Bank {
    QString code;
    int logo;
    int highlighted;
    QString mark;  // the Chinese character on the badge
    QString latin; // the short Latin name under it
    QColor light;
    QColor dark;
};

const QList<Skin>& skins();
const QList<Bank>& banks();

// Places on the main bar, in pixels.
inline constexpr QRect barInfoButton{255, 5, 16, 15}; // daily-information button (its hover picture's place)
inline constexpr QRect barPanelButton{248, 24, 25, 17}; // function-panel button
inline constexpr QPoint barLogoAt{2, 2};                // where the frame and logo are blended

// Main bar and instrument bars.
QImage skinBackground(const Skin& s);     // 275 x 45
QImage logoFrame(const Skin& s);          // 21 x 41, alpha
QImage bankLogo(const Bank& b, bool lit); // 21 x 41, alpha
QImage infoHover();                       // 16 x 15
QImage trendBar(int number);              // 275 x 19, number 108, 109 or 110

// Function panel.
QRect panelCell(int n);        // n = 1..9: the 80 x 80 place of button n on the face
QImage panelFace(int lit = 0); // 277 x 277; lit = 1..9 draws that button highlighted
QImage panelHover(int n);      // 80 x 80

// Settings dialog navigation.
QImage optionTab(int k); // 123 x 29, k = 1..5

// Windows of their own.
QImage splash();             // 455 x 245
QImage optionsBackground();  // 500 x 401, the settings dialog with its navigation column
QImage miniSiteBackground(); // 600 x 430, the daily-information popup
QImage aboutBackground();    // 564 x 373
QImage appIcon(int size);    // square
QImage handCursor();         // 32 x 32, hot spot (6, 0)

// Skinned title strip: the strip and its four button states.
enum class StripState { Normal, MinHover, MinPressed, CloseHover, ClosePressed };
QImage titleStrip(StripState state = StripState::Normal); // 193 x 30
QImage titleButton(StripState state);                     // 26 x 18 or 42 x 18

} // namespace pictures
