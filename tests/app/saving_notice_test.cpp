#include "support/Controls.h"
#include "support/Taps.h"
#include "support/TestProgram.h"
#include "store/StoreTestSupport.h"

#include "app/SavingNotice.h"
#include "platform/display/Label.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "views/MarvoltHomeView.h"

namespace plonkaro {
namespace {

using test_support::RawDatabase;
using test_support::stderrLinesOf;
using test_support::TempFolder;
using test_support::TestProgram;

// The notice's line as it stands on the stage: the root's last child, so
// drawn above every view, pop-up and banner.
const Label* noticeOnTop(Program& program) {
    const Node& top = *program.stage().root().children().back();
    if (top.name != "savingNotice" || !top.visibleOnStage()) return nullptr;
    for (const auto& child : top.children()) {
        if (const auto* label = dynamic_cast<const Label*>(child.get())) return label;
    }
    return nullptr;
}

Node* homeControl(Program& program, const std::string& name) {
    auto* home = dynamic_cast<MarvoltHomeView*>(program.navigator().activeView());
    if (!home) return nullptr;
    return test_support::namedControl(*home, name);
}

// With nowhere to save, the line stays on top through the menu and a
// puzzle, and a tap under it still reaches the control there.
TEST(SavingNotice, IsShownOnTopWhileNothingIsSavedAndLetsTapsThrough) {
    RecordingSystem system;
    Program program(ProgramOptions{}, system); // no store given: one in memory
    program.start();
    const Label* line = noticeOnTop(program);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), SavingNotice::kText);

    // The social badge sits at the top right, under the line.
    Node* badge = homeControl(program, "myImage4");
    ASSERT_TRUE(badge);
    const Rect r = badge->stageBounds();
    const Vec2 c{r.x + r.w / 2, r.y + 3};
    ASSERT_LT(c.y, program.stage().root().children().back()->stageBounds().h);
    test_support::tapAt(program, c);
    EXPECT_EQ(system.openedUrls().size(), 1u);

    program.navigator().pushView(category(1).puzzleView);
    program.scheduler().eventDone();
    program.scheduler().advance(2000);
    EXPECT_TRUE(noticeOnTop(program));
}

// The line fits the stage, whatever its shape.
TEST(SavingNotice, FitsEveryStage) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {320, 480}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RecordingSystem system;
        ProgramOptions options;
        options.stageWidth = width;
        options.stageHeight = height;
        Program program(std::move(options), system);
        program.start();
        const Label* line = noticeOnTop(program);
        ASSERT_TRUE(line);
        EXPECT_LE(line->metrics().width, static_cast<float>(width));
        EXPECT_LE(program.stage().root().children().back()->stageBounds().h, height / 10.0f);
    }
}

// A store file locked by another program: the line shows from the start;
// once the lock is gone the next write saves, and the line goes.
TEST(SavingNotice, GoesOnceTheStoreSavesAgain) {
    TempFolder dir;
    const auto file = dir / "store.sqlite";
    {
        RawDatabase create(file);
        create.exec("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
        create.exec("PRAGMA journal_mode=WAL");
    }
    auto locker = std::make_unique<RawDatabase>(file);
    locker->exec("PRAGMA locking_mode=EXCLUSIVE");
    locker->exec("BEGIN EXCLUSIVE");

    std::unique_ptr<TestProgram> program;
    stderrLinesOf([&] { program = TestProgram::onStore(file); });
    EXPECT_TRUE(noticeOnTop(**program));
    EXPECT_TRUE((*program)->savingNotice().shown());

    locker.reset();
    stderrLinesOf([&] { (*program)->store().write("active", "yes"); });
    program->wait(100);
    EXPECT_FALSE(noticeOnTop(**program));
    EXPECT_FALSE((*program)->savingNotice().shown());
    program.reset();
    EXPECT_EQ(RawDatabase(file).single("SELECT value FROM store WHERE key = 'active'"), "\"yes\"");
}

// A store file SQLite calls damaged (a copy cut short) is put aside at the
// start; the player is told so, and where it lies, in a line of its own
// across the top that fits the stage, for the whole run. Nothing is shown
// for a healthy file.
TEST(SavingNotice, AFileSetAsideIsNamedOnScreen) {
    TempFolder dir;
    const auto file = dir / "store.sqlite";
    {
        Store store(openSqliteBackend(file));
        Store::Batch batch(store);
        for (int i = 0; i < 2000; ++i) store.write("key" + std::to_string(i), "value " + std::to_string(i));
    }
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);

    std::unique_ptr<TestProgram> program;
    stderrLinesOf([&] { program = TestProgram::onStore(file); });
    std::vector<std::string> aside;
    for (const auto& name : dir.names()) {
        if (name.starts_with("store.sqlite.corrupt-")) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(dir.names());
    const std::string line = SavingNotice::kKeptAsidePrefix + (dir / aside[0]).string();
    EXPECT_EQ((*program)->savingNotice().linesShown(), std::vector<std::string>{line});
    EXPECT_FALSE((*program)->savingNotice().shown()); // the fresh file saves

    const Node& top = *(*program)->stage().root().children().back();
    ASSERT_EQ(top.name, "savingNotice");
    ASSERT_TRUE(top.visibleOnStage());
    EXPECT_LE(top.stageBounds().w, static_cast<float>((*program)->stage().width()) + 0.5f);
    program->wait(5000);
    (*program)->navigator().pushView(category(1).puzzleView);
    program->wait(2000);
    EXPECT_EQ((*program)->savingNotice().linesShown(), std::vector<std::string>{line});
    program.reset();

    // The next start finds a healthy file: nothing to tell.
    stderrLinesOf([&] { program = TestProgram::onStore(file); });
    EXPECT_TRUE((*program)->savingNotice().linesShown().empty());
}

} // namespace
} // namespace plonkaro
