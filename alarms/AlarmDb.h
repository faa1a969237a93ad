#pragma once
// The alarm database's file, status words and statements. Every value that
// comes from the user, a window or the database is bound to a "?" placeholder;
// none is ever joined into a statement text.

#include <QString>

namespace alarmdb {

inline const QString fileName = QStringLiteral("Dazuvodi.mdb");
// The message of a database that could not be reached or written.
inline const QString writeFailedText = QStringLiteral("数据库连接失败");

// Status words of SendPrice.Isdel and Timesend.Status.
inline const QString statusActive = QStringLiteral("正常");
inline const QString statusSent = QStringLiteral("已发送");
inline const QString statusFailed = QStringLiteral("发送失败");

// Price alerts.
inline const QString insertPrice = QStringLiteral(
    "INSERT INTO SendPrice (Moneytype, Inorout, Price, Mailorsms, Isdel) VALUES (?, ?, ?, ?, ?)");
inline const QString setPriceStatus = QStringLiteral("UPDATE SendPrice SET Isdel = ? WHERE Id = ?");
inline const QString deletePrice = QStringLiteral("DELETE FROM SendPrice WHERE Id = ?");
inline const QString cleanPrice = QStringLiteral("DELETE FROM SendPrice WHERE Isdel IS NOT ?");

// Timed alerts.
inline const QString insertTimed =
    QStringLiteral("INSERT INTO Timesend (Stime, Mailorsms, Status) VALUES (?, ?, ?)");
inline const QString setTimedStatus = QStringLiteral("UPDATE Timesend SET Status = ? WHERE Id = ?");
inline const QString deleteTimed = QStringLiteral("DELETE FROM Timesend WHERE Id = ?");
inline const QString cleanTimed = QStringLiteral("DELETE FROM Timesend WHERE Status IS NOT ?");

// The one contact row (no row condition: the table holds exactly one row).
inline const QString setEmail = QStringLiteral("UPDATE EmailMobile SET Email = ?");
// Number and password together, so that a refused write leaves both as they were.
inline const QString setMobileContact = QStringLiteral("UPDATE EmailMobile SET Mobile = ?, MobiPass = ?");

// Trade journal.
inline const QString insertDeal = QStringLiteral(
    "INSERT INTO DealRecord (J_datetime, J_inout, J_price, J_many, J_message, J_total, J_note) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");
inline const QString updateDeal =
    QStringLiteral("UPDATE DealRecord SET J_datetime = ?, J_inout = ?, J_price = ?, J_many = ?, "
                   "J_message = ?, J_total = ?, J_note = ? WHERE J_id = ?");
inline const QString deleteDeal = QStringLiteral("DELETE FROM DealRecord WHERE J_id = ?");

// The alarm window's five views, as its data controls Adodc1..Adodc5 query them.
inline const QString viewActivePrice = QStringLiteral(
    "select Id as 编号,Moneytype as 货币金类型,Inorout as 报警类型, Price as 报警价位,Mailorsms as 报警方式 "
    "from SendPrice where Isdel='正常' ORDER BY Id DESC");
inline const QString viewContact =
    QStringLiteral("select Email as Mail,Mobile as Mobi,MobiPass as Mobipass from EmailMobile");
inline const QString viewActiveTimed = QStringLiteral(
    "Select Id as 编号,Stime as 预定时间,Mailorsms as 报警方式,Status as 当前状态 from Timesend "
    "where Status='正常' ORDER BY Id DESC");
inline const QString viewSentPrice =
    QStringLiteral("select Id as 编号,Moneytype as 货币金类型,Inorout as 报警类型, Price as "
                   "报警价位,Mailorsms as 报警方式,Isdel "
                   "as 当前状态 from SendPrice where Isdel='已发送' ORDER BY Id DESC");
inline const QString viewSentTimed = QStringLiteral(
    "Select Id as 编号,Stime as 预定时间,Mailorsms as 报警方式,Status as 当前状态 from Timesend "
    "where Status='已发送' ORDER BY Id DESC");

} // namespace alarmdb
