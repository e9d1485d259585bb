#include "ui/window/tabs/DeviceTabFixture.h"

#include "window/tabs/ClippedText.h"
#include "window/tabs/HistoryHeader.h"
#include "window/tabs/clipboard/ClipboardListModel.h"
#include "window/tabs/clipboard/ClipboardRowEditor.h"
#include "window/tabs/clipboard/ClipboardTab.h"
#include "window/tabs/clipboard/ClipboardTextFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

#include <boost/json/serialize.hpp>

namespace {

const QString ellipsis(QChar(0x2026));

std::string numberedLines(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += (line > 1 ? "\n" : "") + std::string("line ") + std::to_string(line);
  return text;
}

TEST(ClippedText, AtMostTheGivenLinesWithAnEllipsisWhereTextIsLeftOver) {
  const QFont font = clipboardTextFont();
  const int wide = 2000;
  struct Case {
    QString text;
    int maxLines;
    bool moreFollows;
    QStringList lines;
  };
  const Case cases[] = {
      {QStringLiteral("one line"), 10, false, {QStringLiteral("one line")}},
      {QStringLiteral("a\n\nb"), 10, false, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QStringLiteral("a\nb\nc"), 2, false, {QStringLiteral("a"), QStringLiteral("b") + ellipsis}},
      {QStringLiteral("a\n\n\nb"), 2, false, {QStringLiteral("a"), ellipsis}},
      {QStringLiteral("start of more"), 10, true, {QStringLiteral("start of more") + ellipsis}},
      {QString(), 10, false, {QString()}},
  };
  for (const auto& c : cases) EXPECT_EQ(clipped::lines(c.text, font, wide, c.maxLines, c.moreFollows), c.lines) << c.text.toStdString();

  // A paragraph wider than the space wraps, and the line where the space runs out is cut.
  const int narrow = QFontMetrics(font).horizontalAdvance(QStringLiteral("word word word"));
  const QStringList wrapped = clipped::lines(QString(40, QLatin1Char('w')).replace(QLatin1String("wwww"), QLatin1String("word ")), font, narrow, 3);
  ASSERT_EQ(wrapped.size(), 3);
  EXPECT_TRUE(wrapped.back().endsWith(ellipsis));
  for (const QString& line : wrapped) EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), narrow);
}

// A long paragraph is laid out only in part: what comes out is what the whole paragraph would give, its
// lines filled to the width, for narrow and wide characters alike (narrow ones make the first part too
// short to hold the lines).
TEST(ClippedText, ALongParagraphGivesFullLinesFromItsStartWhateverItsCharacters) {
  const QFont font = clipboardTextFont();
  const QFontMetrics metrics(font);
  QString words;
  for (int i = 0; words.size() < 6000; ++i) words += QStringLiteral("word%1 ").arg(i);
  const QString paragraphs[] = {QString(6000, QLatin1Char('i')), QString(6000, QLatin1Char('W')), words, QString(3000, QChar(0x4E2D))};
  for (const QString& paragraph : paragraphs) {
    for (const int width : {60, 300, 1200}) {
      const QStringList shown = clipped::lines(paragraph, font, width, 10);
      ASSERT_EQ(shown.size(), 10) << paragraph.left(8).toStdString() << " at " << width;
      QString joined;
      for (qsizetype i = 0; i + 1 < shown.size(); ++i) joined += shown[i];
      EXPECT_TRUE(paragraph.startsWith(joined)) << paragraph.left(8).toStdString() << " at " << width;
      EXPECT_TRUE(shown.back().endsWith(ellipsis));
      for (const QString& line : shown) EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
      // A full line: the next character of the paragraph would not have fitted.
      const QString& first = shown.front();
      if (!paragraph.contains(QLatin1Char(' '))) {
        EXPECT_GT(metrics.horizontalAdvance(paragraph.left(first.size() + 1)), width);
      }
    }
  }
}

TEST(ClippedText, TheStartOfAHugeTextIsSmallAndNeverSplitsACharacter) {
  const std::string huge(3'000'000, 'x');
  const auto start = clipped::start(huge, 10);
  EXPECT_TRUE(start.cut);
  EXPECT_LT(start.text.size(), 10'000);

  const auto tenLines = clipped::start(numberedLines(12), 10);
  EXPECT_TRUE(tenLines.cut);
  EXPECT_EQ(tenLines.text, QString::fromStdString(numberedLines(10)));
  EXPECT_FALSE(clipped::start(numberedLines(10), 10).cut);

  std::string umlauts;
  for (int i = 0; i < 20'000; ++i) umlauts += "ü";
  const auto cut = clipped::start(umlauts, 10);
  EXPECT_TRUE(cut.cut);
  EXPECT_FALSE(cut.text.contains(QChar::ReplacementCharacter));
}

class ClipboardTabTest : public DeviceTabFixture {
 protected:
  ClipboardTabTest() : DeviceTabFixture(SettingsView::clipboard) {}

  void SetUp() override {
    DeviceTabFixture::SetUp();
    tab = qobject_cast<ClipboardTab*>(view->tabWidget(SettingsView::clipboard));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
  }

  int rows() const { return tab->list()->model()->rowCount(); }
  ClipboardRowEditor* editor(int row) const { return rowEditor<ClipboardRowEditor>(tab->list(), row); }

  void phoneCopies(const std::string& text) {
    const auto before = store->clipboardHistory.get().size();
    phoneSays(boost::json::serialize(boost::json::object{{"action", "clipboard"}, {"text", text}}));
    ASSERT_TRUE(settle([&] { return rows() == static_cast<int>(before) + 1; }));
  }

  ClipboardTab* tab = nullptr;
};

TEST_F(ClipboardTabTest, EmptyStateAndHeaderThenRowsThenClearHistory) {
  EXPECT_TRUE(tab->emptyState()->isVisible());
  EXPECT_FALSE(tab->list()->isVisible());
  EXPECT_FALSE(tab->header()->clearButton()->isVisible());
  EXPECT_EQ(tab->header()->actionButton()->text(), QStringLiteral("Send Current Clipboard"));
  std::vector<QString> texts;
  for (auto* label : tab->findChildren<QLabel*>()) {
    if (label->isVisible() && !label->text().isEmpty()) texts.push_back(label->text());
  }
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Clipboard"), QStringLiteral("Manage and sync clipboard content between your devices."),
                                         QStringLiteral("No received items yet")}));

  phoneCopies("first");
  phoneCopies("<b>not bold</b> & <a href='x'>no link</a>");
  EXPECT_FALSE(tab->emptyState()->isVisible());
  EXPECT_TRUE(tab->list()->isVisible());
  EXPECT_TRUE(tab->header()->clearButton()->isVisible());
  EXPECT_EQ(accessibleRows(tab->list()), (std::vector<std::string>{"<b>not bold</b> & <a href='x'>no link</a>, abbr 14/11/2023 22:13",
                                                                   "first, abbr 14/11/2023 22:13"}));
  QLabel* label = editor(0)->textLabel();
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), QStringLiteral("<b>not bold</b> & <a href='x'>no link</a>"));
  EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_EQ(editor(0)->copyButton()->toolTip(), QStringLiteral("Copy to Clipboard"));
  EXPECT_EQ(editor(0)->copyButton()->accessibleName(), QStringLiteral("Copy to Clipboard"));

  QTest::mouseClick(tab->header()->clearButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(tab->emptyState()->isVisible());
  EXPECT_FALSE(tab->header()->clearButton()->isVisible());
}

TEST_F(ClipboardTabTest, ARowShowsTenLinesAndCopiesTheWholeTextWithoutMovingAnything) {
  phoneCopies(numberedLines(12));
  phoneCopies("newer");
  settle();
  QLabel* label = editor(1)->textLabel();
  const QStringList shown = label->text().split(QLatin1Char('\n'));
  ASSERT_EQ(shown.size(), 10);
  EXPECT_EQ(shown.front(), QStringLiteral("line 1"));
  EXPECT_EQ(shown.back(), QStringLiteral("line 10") + ellipsis);
  // The row makes room for all ten lines: none is cut through.
  EXPECT_GE(label->height(), label->sizeHint().height());

  const auto before = store->clipboardHistory.get();
  fakes.pasteboard.clearContents();
  const auto callsBefore = fakes.pasteboard.calls().size();
  QTest::mouseClick(editor(1)->copyButton(), Qt::LeftButton);
  auto calls = fakes.pasteboard.calls();
  calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(callsBefore));
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "set:" + numberedLines(12)}));
  settle();
  const auto after = store->clipboardHistory.get();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].id, before[i].id);
  EXPECT_EQ(editor(1)->textLabel()->text().split(QLatin1Char('\n')).front(), QStringLiteral("line 1"));
  saveScreenshot(QStringLiteral("clipboard-tab.png"));
}

// The lines follow the window's width both ways, also for a record that was laid out before.
TEST_F(ClipboardTabTest, ALongTextRewrapsWhenTheWindowNarrowsOrWidens) {
  std::string sentence;
  while (sentence.size() < 3000) sentence += "a rather long sentence of words ";
  phoneCopies(sentence);
  const auto check = [&] {
    QLabel* label = editor(0)->textLabel();
    const QStringList shown = label->text().split(QLatin1Char('\n'));
    EXPECT_EQ(shown.size(), 10);
    for (QString line : shown) {
      // The spaces a line broke at stay on it, invisible at its end.
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
      EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    }
    EXPECT_GE(label->height(), label->sizeHint().height());
    return shown.front();
  };
  const QString wide = check();
  window->resize(600, 550);
  ASSERT_TRUE(settle([&] { return editor(0)->textLabel()->text().split(QLatin1Char('\n')).front() != wide; }));
  const QString narrow = check();
  EXPECT_LT(narrow.size(), wide.size());
  window->resize(850, 550);
  ASSERT_TRUE(settle([&] { return editor(0)->textLabel()->text().split(QLatin1Char('\n')).front() == wide; }));
  check();
}

TEST_F(ClipboardTabTest, SendCurrentClipboardSendsItsTextUnchangedOnlyWhenThereIsSome) {
  QPushButton* send = tab->header()->actionButton();
  fakes.pasteboard.clearContents();  // no text at all
  QTest::mouseClick(send, Qt::LeftButton);
  fakes.pasteboard.setString("");
  QTest::mouseClick(send, Qt::LeftButton);
  EXPECT_FALSE(phone.receive(std::chrono::milliseconds(200)).has_value());

  for (const std::string text : {" \n\t ", "Grüße <b>\"quoted\"</b>"}) {
    fakes.pasteboard.setString(text);
    QTest::mouseClick(send, Qt::LeftButton);
    const auto message = phoneReceives();
    EXPECT_EQ(message.at("action").as_string(), "clipboard");
    EXPECT_EQ(message.at("text").as_string(), text);
  }
  settle();
  EXPECT_TRUE(store->clipboardHistory.get().empty());
  EXPECT_EQ(rows(), 0);
}

TEST_F(ClipboardTabTest, AHundredHugeTextsKeepOnlyWhatTheirLinesShow) {
  // Together just under the list's cap of text.
  const std::string huge(600'000, 'x');
  for (int i = 0; i < 100; ++i) store->addClipboard(huge);
  ASSERT_TRUE(settle([&] { return rows() == 100; }));
  for (int row = 0; row < rows(); row += 33) {
    EXPECT_LT(tab->list()->model()->index(row, 0).data(ClipboardListModel::textRole).toString().size(), 10'000);
    tab->list()->scrollTo(tab->list()->model()->index(row, 0));
    ASSERT_TRUE(settle([&] { return editor(row) != nullptr; })) << row;
    EXPECT_TRUE(editor(row)->textLabel()->text().endsWith(ellipsis));
  }
}

}  // namespace
