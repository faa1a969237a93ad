#pragma once
// The rules of the alarm engines: when a price or timed alert fires, what its
// message names, and when a sound row rings. Prices are taken to two decimals
// as the window shows them ("0.00", halves away from zero) before comparing.

#include <QDateTime>
#include <QString>
#include <optional>

namespace alertrules {

inline const QString readingText = QStringLiteral("读取中..");
inline const QString yuanGold = QStringLiteral("本币金");
inline const QString dollarGold = QStringLiteral("美元金");
inline const QString buyBelow = QStringLiteral("买入价低于");
inline const QString sellAbove = QStringLiteral("卖出价高于");
inline const QString bySms = QStringLiteral("短信报警");
inline const QString byMail = QStringLiteral("邮件报警");

// The value written "0.00" and read back.
double round2(double value);
// A caption or cell read strictly as a number and taken to two decimals; nullopt when it is no number.
std::optional<double> round2(const QString& text);

// The engines' guard: a yuan label that is empty or still reads "读取中..".
bool waiting(const QString& label7, const QString& label8);

// Which of the window's four price labels a rule compares.
enum class Label { Label7, Label8, Label9, Label10 };

struct PriceRule {
    Label label;
    bool atOrBelow; // else at or above
    QString opener;
    QString unit;
};
// The rule of a price alert row. With the bank CCB both pairs are yuan prices,
// so a dollar-gold alert names "元/克".
PriceRule priceRule(const QString& moneytype, const QString& inorout, bool ccb);
// Equality fires in both directions.
bool fires(double labelValue, double bound, bool atOrBelow);

// Timed alerts: Stime as stored ("yyyy-MM-dd HH:mm") and read back.
QString stimeText(const QDateTime& t);
std::optional<QDateTime> readStime(const QString& text);
// Due when both give the same "yy-MM-dd HH:mm": the same calendar minute.
bool isDue(const QDateTime& stime, const QDateTime& now);
// The units of the main bar's two prices: display type 1 and the bank CCB show
// two yuan prices, type 2 two dollar prices, type 3 a yuan and a dollar price.
std::pair<QString, QString> barUnits(const QString& bank, int showtype);

// A sound row: rings when the label reaches the box's threshold (at or above,
// or at or below); a label or box that is no number counts as reached.
bool rings(const QString& label, const QString& box, bool atOrAbove);

} // namespace alertrules
