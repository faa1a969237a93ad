// The market window around its chart: the price lines, the four quote blocks
// with their toggles and chart icons, the market table with its detail links,
// and the converter.

#include "market/ChartList.h"
#include "market/LinkLabel.h"
#include "market/MarketText.h"
#include "market/TChart.h"
#include "market/Zonghe.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "settings/GoldConverter.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

namespace {

// Left edge, in twips, of each quote block's left value column; the block's captions start 620
// twips before it and its frame 700 before it.
constexpr int blockLefts[] = {840, 3799, 6780, 9757};
// Tops of a block's five rows in twips; the last row carries the time, the toggle and the chart
// icon.
constexpr int rowTops[] = {480, 750, 1005, 1260, 1515};
constexpr int toggleLefts[] = {2660, 5622, 8589, 11566};
// Toggle captions per block: the first while the block's mode flag is off, the second while it is
// on; blockChart reads the mode back from which caption is showing.
const QString twoModes[4][2] = {{QStringLiteral("$"), QStringLiteral("￥")},
                                {QStringLiteral("9"), QStringLiteral("5")},
                                {QStringLiteral("$"), QStringLiteral("￥")},
                                {QStringLiteral("$"), QStringLiteral("￥")}};
// Drawn as each block's bold title; block 1's title width also fixes where Label95 stands.
const char16_t* const blockTitles[] = {u"工商银行纸黄金", u"建设银行AU9", u"中国银行纸黄金", u"国际黄金报价"};

// Where each of a block's nine value labels stands, relative to the block's left column: the right
// column after the longest caption before it ("AU9999").
struct Place {
    // dx and width are twips, and row indexes rowTops.
    int dx, row, width;
};
constexpr int rightColumn = 1380;
// Entry 7 starts at 900 rather than rightColumn, so it sits just after the "涨" caption at 680 with
// room for a change; entry 8 is the time, alone on row 4 and widest.
constexpr Place valuePlaces[markettext::blockLabelCount] = {
    {0, 0, 660},           {rightColumn, 0, 660}, {0, 1, 660},    {rightColumn, 1, 660}, {0, 2, 660},
    {rightColumn, 2, 660}, {0, 3, 660},           {900, 3, 1215}, {0, 4, 1470},
};
// Captions before the left column, and before the right one, relative to the block's left column.
constexpr int leftCaption = -620;
constexpr int rightCaption = 680;
constexpr int labelHeight = 195;
const char16_t* const leftCaptions[] = {u"买入价", u"中间价", u"最高价", u"开盘价", u"时间"};
// Only rows 0 to 3 have a right caption; the null at row 1 leaves room for Label101 to Label103 in
// blocks 0, 2 and 3, and for the drawn "AU999" in block 1.
const char16_t* const rightCaptions[] = {u"卖出价", nullptr, u"最低价", u"涨"};
// Row i of markettext::tableRows() takes the name at index i, so both lists follow the same order.
const char16_t* const rowNames[] = {u"上证综指", u"深证成指", u"香港恒指", u"台湾加权", u"日经指数",
                                    u"道琼斯",   u"纳斯达克", u"标普 100", u"英国富时", u"法国 CAC",
                                    u"德国 DAX", u"美元指数", u"欧元指数", u"日元指数", u"瑞郎指数",
                                    u"原油价格", u"黄金价格", u"白银价格"};
// Exclusive end indices of the table's row groups: rows 0–4, 5–7, 8–10 and 11–17 each get one
// frame in paintQuoteArea.
constexpr int groupEnds[] = {5, 8, 11, 18};

constexpr quint32 designColour = markettext::flatColour;

QPixmap chartIcon() {
    // The outline is drawn at 14 by 10 because a one-pixel outline covers one pixel more than the
    // rectangle's size, which fills the 15 by 11 pixmap.
    QPixmap icon(15, 11);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, 14, 10);
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1.5));
    p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(5, 5), QPointF(8, 6.5), QPointF(12, 2)}));
    return icon;
}

void setCaption(QLabel* label, const std::optional<QString>& text) {
    // An empty optional keeps the text already shown.
    if (text) label->setText(*text);
}

// The refresh writes every colour every five seconds; most of them are the colour already shown.
void setValueColour(QLabel* label, quint32 bgr) {
    const QColor colour = colourFromBgr(bgr);
    // Only an explicitly set palette counts as a match: a matching colour that comes from the
    // parent is still set, so the label stops following the parent's palette.
    if (label->testAttribute(Qt::WA_SetPalette) && label->palette().color(QPalette::WindowText) == colour)
        return;
    setTextColour(label, colour);
}

} // namespace

QLabel* Zonghe::label(int number) const {
    // Numbers from 1 to the count of block labels come straight from m_blockLabels (number 1 is
    // index 0); any other number is looked up by the object name "Label<number>", which gives null
    // when no such child exists.
    if (number >= 1 && number <= int(m_blockLabels.size())) return m_blockLabels[size_t(number - 1)];
    return findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
}

// The window's texts in the fonts the program ships with, 12 pixels high: captions in a CJK sans,
// figures in a narrow sans, so that the widest of them (five-digit indices, negative changes) fit
// their labels.
QFont Zonghe::captionFont(bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("SimSun"), QStringLiteral("宋体")});
    f.setPixelSize(12);
    f.setBold(bold);
    return f;
}

QFont Zonghe::figureFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                   QStringLiteral("WenQuanYi Zen Hei")});
    f.setPixelSize(12);
    return f;
}

void Zonghe::buildQuoteArea() {
    // Every label made here starts as plain text in the figure font and the design colour; the
    // callers change the font and text where a label holds a caption.
    auto valueLabel = [this](int number, int left, int top, int width, int height) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(number));
        l->setTextFormat(Qt::PlainText);
        l->setFont(figureFont());
        placeTwips(l, left, top, width, height);
        setTextColour(l, colourFromBgr(designColour));
        return l;
    };

    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < markettext::blockLabelCount; ++i) {
            const Place& at = valuePlaces[i];
            // Numbers run on across blocks: with nine labels per block, block 2's fourth label (i
            // = 3) is 2 × 9 + 3 + 1 = 22.
            const int number = b * markettext::blockLabelCount + i + 1;
            m_blockLabels[size_t(number - 1)] =
                valueLabel(number, blockLefts[b] + at.dx, rowTops[at.row], at.width, labelHeight);
        }
        auto* toggle = new LinkLabel(this);
        // Toggles are named Label97 to Label100 and are not in m_blockLabels, so label() finds
        // them by name.
        toggle->setObjectName(QStringLiteral("Label%1").arg(97 + b));
        toggle->setText(twoModes[b][0]);
        toggle->setAlignment(Qt::AlignCenter);
        // Small enough for "￥" to fit the toggle's circle.
        QFont toggleFont = captionFont();
        toggleFont.setPixelSize(9);
        toggle->setFont(toggleFont);
        placeTwips(toggle, toggleLefts[b], 1515, 135, 150);
        setTextColour(toggle, Qt::red);
        m_toggles[size_t(b)] = toggle;
        // b is captured by value, so each toggle and icon acts on its own block.
        connect(toggle, &LinkLabel::clicked, this, [this, b] { toggleBlock(b); });

        auto* icon = new LinkLabel(this);
        icon->setObjectName(QStringLiteral("Image%1").arg(b + 1));
        icon->setPixmap(chartIcon());
        // Clear of the toggle also when it stands 45 twips further left.
        placeTwips(icon, blockLefts[b] + 1530, 1515, 225, 165);
        m_icons[size_t(b)] = icon;
        connect(icon, &LinkLabel::clicked, this, [this, b] { blockChart(b); });
    }
    Label97 = m_toggles[0];
    Label98 = m_toggles[1];
    Label99 = m_toggles[2];
    Label100 = m_toggles[3];
    Label97->setToolTip(QStringLiteral("转换为工商银行美元报价"));
    Label98->setToolTip(QStringLiteral("转换为建设银行AU9999报价"));
    Label99->setToolTip(QStringLiteral("转换为中国银行美元报价"));
    Label100->setToolTip(QStringLiteral("转换为国际黄金美元报价"));

    // The secondary captions and the CCB digits.
    Label101 = valueLabel(101, blockLefts[0] + rightCaption, rowTops[1], 540, labelHeight);
    Label102 = valueLabel(102, blockLefts[2] + rightCaption, rowTops[1], 540, labelHeight);
    Label103 = valueLabel(103, blockLefts[3] + rightCaption, rowTops[1], 540, labelHeight);
    for (QLabel* l : {Label101, Label102, Label103}) {
        l->setFont(captionFont());
        l->setText(QStringLiteral("美元价"));
    }
    const QFontMetrics captionMetrics(captionFont());
    // Placed right after the drawn "AU999" caption, whose pixel width is turned into twips, so the
    // single digit here reads as the caption's last character.
    Label96 = valueLabel(96,
                         blockLefts[1] + rightCaption +
                             twips::fromPx(captionMetrics.horizontalAdvance(QStringLiteral("AU999"))),
                         rowTops[1], 150, labelHeight);
    Label96->setFont(captionFont());
    Label96->setText(QStringLiteral("9"));
    const QFont titleFont = captionFont(true);
    const QFontMetrics titleMetrics(titleFont);
    // Likewise placed after block 1's bold title, at the title's own top of 150, so its digit ends
    // the title; it is red like that title.
    Label95 =
        valueLabel(95,
                   blockLefts[1] + leftCaption +
                       twips::fromPx(titleMetrics.horizontalAdvance(QString::fromUtf16(blockTitles[1]))),
                   150, 180, 240);
    Label95->setFont(titleFont);
    Label95->setText(QStringLiteral("5"));
    setTextColour(Label95, Qt::red);

    // The market table.
    for (const markettext::TableRow& row : markettext::tableRows()) {
        // The change label starts where the price label ends.
        m_tableLabels.push_back(
            {valueLabel(QString::fromLatin1(row.priceLabel).mid(5).toInt(), 1080, row.top, 975, labelHeight),
             valueLabel(QString::fromLatin1(row.changeLabel).mid(5).toInt(), 2055, row.top, 1335,
                        labelHeight)});
        auto* link = new LinkLabel(this);
        link->setObjectName(QString::fromLatin1(row.linkLabel));
        link->setText(QStringLiteral("详"));
        placeTwips(link, 3416, row.top, 234, labelHeight);
        setTextColour(link, palette().color(QPalette::Dark));
        const QString code = QString::fromLatin1(row.code);
        // The row coded "goldQuote" gets the link but no action on click.
        if (code != QLatin1String("goldQuote"))
            connect(link, &LinkLabel::clicked, this, [code] { Zoushitu::openInstrument(code); });
    }

    // The fixed captions are painted from this list rather than placed as labels.
    m_backgroundTexts = layOutBackgroundTexts();

    // The converter.
    auto caption = [this](const char* name, const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        placeTwips(l, left, top, 720, 240);
        return l;
    };
    Label37 = caption("Label37", QStringLiteral("美元金："), 12180, 600);
    Label38 = caption("Label38", QStringLiteral("本币金："), 12180, 1020);
    // Captured by reference, which holds because box is only called within this function.
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(10.5);
    boxFont.setBold(true);
    auto box = [this, &boxFont](const char* name, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFont(boxFont);
        placeTwips(e, 12900, top, 1215, 375);
        return e;
    };
    Text1 = box("Text1", 540);
    Text2 = box("Text2", 960);
    // The rate is handed over as a function, so each call reads Pubstr::usdCnyRate as it stands at
    // that moment.
    m_converter = std::make_unique<GoldConverter>([] { return Pubstr::usdCnyRate; });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_converter->setDollar(text);
        showConverter();
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_converter->setYuan(text);
        showConverter();
    });
}

std::vector<Zonghe::BackgroundText> Zonghe::layOutBackgroundTexts() {
    std::vector<BackgroundText> texts;
    auto add = [&texts](int left, int top, int height, const QString& text, const QFont& font,
                        QColor colour) {
        // Left, top and height are twips and go through twips::toPx, but the width is measured in
        // pixels straight from the font, so the rectangle fits the text exactly.
        const int width = QFontMetrics(font).horizontalAdvance(text);
        texts.push_back(
            {QRect(twips::toPx(left), twips::toPx(top), width, twips::toPx(height)), text, font, colour});
    };
    const QFont caption = captionFont();
    const QFont title = captionFont(true);
    for (int b = 0; b < 4; ++b) {
        const int left = blockLefts[b];
        add(left + leftCaption, 150, 240, QString::fromUtf16(blockTitles[b]), title,
            b == 1 ? QColor(Qt::red) : QColor(0x24, 0x31, 0x75));
        for (int r = 0; r < 5; ++r)
            add(left + leftCaption, rowTops[r], labelHeight, QString::fromUtf16(leftCaptions[r]), caption,
                Qt::black);
        for (int r = 0; r < 4; ++r) {
            if (rightCaptions[r])
                add(left + rightCaption, rowTops[r], labelHeight, QString::fromUtf16(rightCaptions[r]),
                    caption, Qt::black);
            else if (b == 1)
                add(left + rightCaption, rowTops[r], labelHeight, QStringLiteral("AU999"), caption,
                    Qt::black);
        }
    }
    // The market table.
    add(120, 2440, 240, QStringLiteral("黄金市场相关经济数据"), title, Qt::black);
    const auto& rows = markettext::tableRows();
    for (size_t i = 0; i < rows.size(); ++i)
        add(150, rows[i].top, labelHeight, QString::fromUtf16(rowNames[i]), caption, Qt::black);
    // The converter's title.
    add(12180, 150, 240, QStringLiteral("美元-人民币转换"), title, Qt::black);
    return texts;
}

void Zonghe::paintQuoteArea(QPainter& p) {
    auto px = [](int t) { return twips::toPx(t); };
    p.setPen(QColor(0xC8, 0xD0, 0xDC));
    for (int left : blockLefts)
        p.drawRect(px(left - 700), px(90), px(2880), px(1680));
    const auto& rows = markettext::tableRows();
    int first = 0;
    for (int end : groupEnds) {
        // Each frame starts 75 twips above its first row and ends 75 below its last label: a
        // one-row group would be 75 + 195 + 75 = 345 twips high.
        p.drawRect(px(60), px(rows[size_t(first)].top - 75), px(3620),
                   px(rows[size_t(end - 1)].top - rows[size_t(first)].top + 345));
        first = end;
    }
    for (const BackgroundText& t : backgroundTexts()) {
        p.setFont(t.font);
        p.setPen(t.colour);
        p.drawText(t.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t.text);
    }
}

void Zonghe::refreshData() {
    const markettext::HeaderText head =
        markettext::header(curCode, TChart1->yMaximum(0), TChart1->yMinimum(0));
    setCaption(Label122, head.price);
    setCaption(Label125, head.time);
    setCaption(Label124, head.extremes);

    // guojiUsdMode is an int that toggleBlock stores as -1 or 0; any non-zero value counts as on.
    const bool modes[] = {icbcUsdMode, ccb99Mode, bocUsdMode, guojiUsdMode != 0};
    for (int b = 0; b < 4; ++b) {
        const auto texts = markettext::block(markettext::Block(b), modes[b]);
        for (int i = 0; i < markettext::blockLabelCount; ++i) {
            QLabel* l = m_blockLabels[size_t(b * markettext::blockLabelCount + i)];
            setCaption(l, texts[size_t(i)].text);
            // A missing colour leaves the label's current colour.
            if (texts[size_t(i)].colour) setValueColour(l, *texts[size_t(i)].colour);
        }
    }

    const auto& rows = markettext::tableRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const markettext::RowText text = markettext::row(rows[i]);
        // m_tableLabels was filled in tableRows() order, so index i is the same row here.
        const auto [price, change] = m_tableLabels[i];
        setCaption(price, text.price);
        setCaption(change, text.change.text);
        // The tooltip is set on every refresh, unlike the optional texts.
        change->setToolTip(plainToolTip(text.tip));
        if (text.change.colour) setValueColour(change, *text.change.colour);
    }
}

void Zonghe::toggleBlock(int b) {
    static const char16_t* const tips[4][2] = {
        {u"转换为工商银行美元报价", u"转换为工商银行人民币报价"},
        {u"转换为建设银行AU9999报价", u"转换为建设银行AU9995报价"},
        {u"转换为中国银行美元报价", u"转换为中国银行人民币报价"},
        {u"转换为国际黄金美元报价", u"转换为国际黄金人民币报价"},
    };
    QLabel* toggle = m_toggles[size_t(b)];
    // Block 1 swaps two digits instead of a caption: with ccb99Mode on, the title ends in AU99 and
    // the caption reads AU9995; with it off, the title ends in AU95 and the caption reads AU9999.
    if (b == 1) {
        ccb99Mode = !ccb99Mode;
        const int m = ccb99Mode ? 1 : 0;
        toggle->setText(twoModes[1][m]);
        toggle->setToolTip(QString::fromUtf16(tips[1][m]));
        Label95->setText(ccb99Mode ? QStringLiteral("9") : QStringLiteral("5"));
        Label96->setText(ccb99Mode ? QStringLiteral("5") : QStringLiteral("9"));
    } else {
        QLabel* secondary = b == 0 ? Label101 : b == 2 ? Label102 : Label103;
        bool now = b == 0 ? icbcUsdMode : b == 2 ? bocUsdMode : guojiUsdMode != 0;
        now = !now;
        if (b == 0)
            icbcUsdMode = now;
        else if (b == 2)
            bocUsdMode = now;
        else
            guojiUsdMode = now ? -1 : 0;
        toggle->setText(twoModes[b][now ? 1 : 0]);
        toggle->setToolTip(QString::fromUtf16(tips[b][now ? 1 : 0]));
        secondary->setText(now ? QStringLiteral("本币价") : QStringLiteral("美元价"));
        // The offset is converted once and only its sign changes, so the move left when a mode
        // turns on and the move right when it turns off cancel to the pixel.
        const int shift = twips::toPx(45) * (now ? -1 : 1);
        toggle->move(toggle->x() + shift, toggle->y());
    }
    // Refreshed at once, so the block shows figures in the new mode without waiting for the next
    // refresh.
    refreshData();
}

void Zonghe::blockChart(int b) {
    static const char* const codes[4][2] = {
        {"icbccny", "icbcusd"}, {"ccb95", "ccb99"}, {"boccny", "bocusd"}, {"guojicny", "guojiusd"}};
    // The toggle shows twoModes[b][0] exactly while the block's flag is off, so the first code
    // goes with the mode off: block 1 shows "9" while ccb99Mode is off and opens "ccb95".
    const bool first = m_toggles[size_t(b)]->text() == twoModes[b][0];
    const chartlist::ChartRow* row = chartlist::rowByCode(QString::fromLatin1(codes[b][first ? 0 : 1]));
    showChart(*row, 1);
}

void Zonghe::showConverter() {
    // Each box is written only when its text differs, and with its signals blocked, so the write
    // neither fires textChanged nor feeds the converter again.
    for (auto [box, text] :
         {std::pair{Text1, m_converter->dollar()}, std::pair{Text2, m_converter->yuan()}}) {
        // Skipping equal text also keeps the cursor where it is in the box being typed in, since
        // setText would move it.
        if (box->text() == text) continue;
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
}
