#pragma once
// Which pictures the bar wears: skin background and logo frame by skin name,
// the logo by bank, and the net-banking page the logo opens.

#include <QString>
#include <optional>

namespace barskin {

// Bitmap resource of the skin background; any unknown name gives the blue one.
int backgroundBitmap(const QString& bgstyle);
// "CUSTOM" PNG resource of the logo frame for the skin.
int frameImage(const QString& bgstyle);
// "CUSTOM" PNG resource of the bank's logo; nullopt for banks without one.
std::optional<int> logoImage(const QString& bank);
// Whether the bar draws a logo at all (the international price has none).
bool drawsLogo(const QString& bank, const QString& banklogo);

struct BankLink {
    QString hostKey; // key of the bank's host in hosts.ini
    QString path;    // path and query
    QString tooltip;
};
// The logo's link; nullopt keeps the link the bar had (the international price).
std::optional<BankLink> bankLink(const QString& bank, const QString& icbcvip);

} // namespace barskin
