// MESS_BOX: every kind with its buttons, icon and answers, the window echo and the finish file.
#include "magscan/app/mess_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "tests/magscan/support/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using test_support::TempFolder;

// Wires a MessageBox to a fake window and fake dialogs and gives it a finish name and folder, so
// ERROR and END boxes write SEARCH.FIN into the temp folder. The folder gets a trailing '/'
// because the box joins folder and name directly, as the '/nonexistent/folder/SEARCH.FIN' path
// further down shows.
struct Box {
    FakeWindow window;
    FakeDialogs dialogs;
    // Declared after window and dialogs so both are built before the box receives them, since
    // members are initialised in declaration order.
    MessageBox box{window, dialogs};
    explicit Box(const TempFolder& folder) {
        box.set_finish_name("SEARCH.FIN");
        box.set_search_folder(folder.path() + "/");
    }
};

// Every kind string picks the buttons, the icon and the default button. The answer comes back as a
// six-character word padded with blanks ('OK    ', 'CANCEL'). Only ERROR and END echo the message
// to the window and write the finish file, with the kind padded to six ahead of the message.
TEST(MessBox, EveryKindAndAnswer) {
    struct Case {
        const char* kind;
        Buttons buttons;
        Icon icon;
        int default_button;
        Answer pressed;
        const char* answer;
        std::vector<std::string> window;
        const char* finish;  // nullptr: no finish file
    };
    // ERROR echoes the message twice after a blank line; END echoes it once.
    const std::vector<std::string> none;
    const std::vector<std::string> echoed = {"", " Message", " Message"};
    const std::vector<std::string> echoed_once = {"", " Message"};
    const Case cases[] = {
        {"OK", Buttons::Ok, Icon::None, 1, Answer::Ok, "OK    ", none, nullptr},
        {"OKCANCEL", Buttons::OkCancel, Icon::None, 1, Answer::Ok, "OK    ", none, nullptr},
        {"OKCANCEL", Buttons::OkCancel, Icon::None, 1, Answer::Cancel, "CANCEL", none, nullptr},
        {"YESNO", Buttons::YesNo, Icon::None, 1, Answer::Yes, "YES   ", none, nullptr},
        {"YESNO", Buttons::YesNo, Icon::None, 1, Answer::No, "NO    ", none, nullptr},
        {"YESNOCANCEL", Buttons::YesNoCancel, Icon::None, 1, Answer::Yes, "YES   ", none, nullptr},
        {"YESNOCANCEL", Buttons::YesNoCancel, Icon::None, 1, Answer::No, "NO    ", none, nullptr},
        {"YESNOCANCEL", Buttons::YesNoCancel, Icon::None, 1, Answer::Cancel, "CANCEL", none, nullptr},
        {"YESNOCANCELBUTTON2", Buttons::YesNoCancel, Icon::None, 2, Answer::No, "NO    ", none, nullptr},
        {"YESNOCANCELBUTTON2", Buttons::YesNoCancel, Icon::None, 2, Answer::Cancel, "CANCEL", none, nullptr},
        {"YESNOCANCELBUTTON2STOP", Buttons::YesNoCancel, Icon::Stop, 2, Answer::Yes, "YES   ", none, nullptr},
        {"EXCLAMATION", Buttons::Ok, Icon::Exclamation, 1, Answer::Ok, "OK    ", none, nullptr},
        {"QUESTION", Buttons::Ok, Icon::Question, 1, Answer::Ok, "OK    ", none, nullptr},
        {"STOP", Buttons::Ok, Icon::Stop, 1, Answer::Ok, "OK    ", none, nullptr},
        {"ERROR", Buttons::Ok, Icon::Stop, 1, Answer::Ok, "OK    ", echoed, "ERROR Message\n"},
        {"END", Buttons::Ok, Icon::Exclamation, 1, Answer::Ok, "OK    ", echoed_once, "END   Message\n"},
        {"YESNO  ", Buttons::YesNo, Icon::None, 1, Answer::Yes, "YES   ", none, nullptr},  // trailing blanks ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.answer);
        TempFolder folder;
        Box b(folder);
        // The fake dialogs hand out queued answers in order, and this box takes the one pushed
        // here.
        b.dialogs.answers.push_back(c.pressed);
        // Preset to a value no case expects, so a kind that left the answer unchanged would fail
        // the check.
        std::string answer = "??????";
        b.box.MESS_BOX("Message", "Caption", c.kind, answer);
        ASSERT_EQ(b.dialogs.boxes.size(), 1u);
        EXPECT_EQ(b.dialogs.boxes[0].text, "Message");
        EXPECT_EQ(b.dialogs.boxes[0].caption, "Caption");
        EXPECT_EQ(b.dialogs.boxes[0].style.buttons, c.buttons);
        EXPECT_EQ(b.dialogs.boxes[0].style.icon, c.icon);
        EXPECT_EQ(b.dialogs.boxes[0].style.default_button, c.default_button);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(b.window.lines, c.window);
        const std::string finish = folder / "SEARCH.FIN";
        if (c.finish)
            EXPECT_EQ(test_support::read_file(finish), c.finish);
        else
            EXPECT_FALSE(std::filesystem::exists(finish));
    }
}

// TITLE only writes the message and an empty line. No box appears, and the answer keeps what it
// held.
TEST(MessBox, TitleWritesTheMessageAndAnEmptyLineWithoutABox) {
    TempFolder folder;
    Box b(folder);
    std::string answer = "KEEP  ";
    b.box.MESS_BOX("A title", "Caption", "TITLE", answer);
    EXPECT_TRUE(b.dialogs.boxes.empty());
    EXPECT_EQ(answer, "KEEP  ");
    EXPECT_EQ(b.window.lines, (std::vector<std::string>{" A title", ""}));
}

// Kind names must match exactly. Small letters, an unknown word and a known kind with a letter
// added are all refused, while trailing blanks are accepted in the table above. A refusal writes
// one window line and throws RunStop, with no box and no finish file.
TEST(MessBox, UnknownKindWritesItsLineAndStops) {
    for (const char* kind : {"yesno", "MAYBE", "OKCANCELX"}) {
        TempFolder folder;
        Box b(folder);
        std::string answer;
        EXPECT_THROW(b.box.MESS_BOX("Message", "Caption", kind, answer), RunStop);
        EXPECT_TRUE(b.dialogs.boxes.empty());
        EXPECT_EQ(b.window.lines, (std::vector<std::string>{" " + std::string(kind) + " NOT ENABLED IN MESS_BOX!"}));
        EXPECT_FALSE(std::filesystem::exists(folder / "SEARCH.FIN"));
    }
}

// The box trims trailing blanks from the text and the caption. The finish file takes the message
// untouched: 'END   ' plus 'Message   ' plus a newline.
TEST(MessBox, BoxShowsTheMessageWithoutTrailingBlanksTheFinishFileAsPassed) {
    TempFolder folder;
    Box b(folder);
    std::string answer;
    b.box.MESS_BOX("Message   ", "Caption  ", "END", answer);
    EXPECT_EQ(b.dialogs.boxes[0].text, "Message");
    EXPECT_EQ(b.dialogs.boxes[0].caption, "Caption");
    EXPECT_EQ(test_support::read_file(folder / "SEARCH.FIN"), "END   Message   \n");
}

// A second ending rewrites the file whole, so no tail of the longer first message remains.
TEST(MessBox, LaterEndingReplacesTheFinishFile) {
    TempFolder folder;
    Box b(folder);
    std::string answer;
    b.box.MESS_BOX("first, much longer message", "C", "ERROR", answer);
    b.box.MESS_BOX("second", "C", "END", answer);
    EXPECT_EQ(test_support::read_file(folder / "SEARCH.FIN"), "END   second\n");
}

// Without a finish name, fail still echoes the message and throws RunStop, but it creates no file,
// so the folder stays empty.
TEST(MessBox, NoFinishFileBeforeTheBannerNamesIt) {
    TempFolder folder;
    FakeWindow window;
    FakeDialogs dialogs;
    MessageBox box(window, dialogs);
    box.set_search_folder(folder.path() + "/");
    EXPECT_THROW(box.fail("Too early", "C"), RunStop);
    EXPECT_EQ(window.lines, (std::vector<std::string>{"", " Too early"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A finish file that cannot be created is reported on standard error with its path and the
// system's reason, and the box still answers OK.
TEST(MessBox, FinishFileThatCannotBeWrittenDoesNotStopTheBox) {
    FakeWindow window;
    FakeDialogs dialogs;
    MessageBox box(window, dialogs);
    box.set_finish_name("SEARCH.FIN");
    box.set_search_folder("/nonexistent/folder/");
    std::string answer;
    // gtest's internal capture holds standard error until GetCapturedStderr returns the text.
    testing::internal::CaptureStderr();
    box.MESS_BOX("Message", "C", "END", answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "magscan: cannot write the finish file /nonexistent/folder/SEARCH.FIN: No such file or directory\n");
    EXPECT_EQ(answer, "OK    ");
}

// Unattended boxes take their answers from TALVEN_ANSWERS in order; with the list used up a box
// says No when it can, else OK.
TEST(MessBox, UnattendedAnswers) {
    struct Case {
        const char* list;
        Buttons buttons;
        std::vector<Answer> answers;
    };
    // An empty list gives No, or OK when the box has no No. Entries are trimmed and read without
    // regard to case (' yes , cancel '). An unknown word such as MAYBE counts as No. An answer the
    // box lacks, such as YES on an OK/Cancel box, falls back to OK. Empty entries between commas
    // are skipped, so ',,YES' answers Yes.
    const Case cases[] = {
        {"", Buttons::YesNo, {Answer::No, Answer::No}},
        {"", Buttons::OkCancel, {Answer::Ok}},
        {"", Buttons::YesNoCancel, {Answer::No}},
        {"YES,NO", Buttons::YesNo, {Answer::Yes, Answer::No, Answer::No}},
        {" yes , cancel ", Buttons::YesNoCancel, {Answer::Yes, Answer::Cancel, Answer::No}},
        {"CANCEL,OK", Buttons::OkCancel, {Answer::Cancel, Answer::Ok, Answer::Ok}},
        {"MAYBE,YES", Buttons::YesNo, {Answer::No, Answer::Yes}},
        {"YES", Buttons::OkCancel, {Answer::Ok}},  // an answer the box does not offer
        {",,YES", Buttons::YesNo, {Answer::Yes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The queue is shared by the calls below, and each call takes the next entry.
        platform::AnswerQueue queue(c.list);
        for (const Answer expected : c.answers) EXPECT_EQ(platform::unattended_answer(queue, c.buttons), expected);
    }
}

// An entry that is no answer word is named on standard error, not taken silently for No.
TEST(MessBox, UnattendedAnswerThatIsNoWordIsNamed) {
    std::ostringstream errors;
    // Standard error is sent to a local buffer. It is set back before the checks, so it never
    // points at 'errors' once that buffer is destroyed.
    std::streambuf* const before = std::cerr.rdbuf(errors.rdbuf());
    platform::AnswerQueue queue("JA,YES,OKAY");
    const Answer first = platform::unattended_answer(queue, Buttons::YesNo);
    const Answer second = platform::unattended_answer(queue, Buttons::YesNo);
    // 'OKAY' is no answer word, so this OK/Cancel box falls back to OK, and the warning names OK.
    const Answer third = platform::unattended_answer(queue, Buttons::OkCancel);
    std::cerr.rdbuf(before);
    EXPECT_EQ(first, Answer::No);
    EXPECT_EQ(second, Answer::Yes);
    EXPECT_EQ(third, Answer::Ok);
    EXPECT_EQ(errors.str(),
              "TALVEN_ANSWERS: 'JA' is not one of YES, NO, OK, CANCEL; the box is answered No\n"
              "TALVEN_ANSWERS: 'OKAY' is not one of YES, NO, OK, CANCEL; the box is answered OK\n");
}

}  // namespace
