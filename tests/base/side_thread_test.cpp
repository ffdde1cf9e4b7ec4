// A kept side thread: pieces run on it beside this thread, one after another, and what they
// throw comes back here.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/side_thread.hpp"

namespace corvantis {
namespace {

TEST(SideThread, RunsEveryPieceOnOneKeptThreadBesideThisOne) {
    SideThread side;
    const std::thread::id here = std::this_thread::get_id();
    std::thread::id first_side;
    int sum = 0;  // written by each piece, read after it: the call orders the two
    for (int piece = 0; piece < 200; ++piece) {
        std::thread::id side_id, main_id;
        side.run_beside([&] { side_id = std::this_thread::get_id(); sum += piece; },
                        [&] { main_id = std::this_thread::get_id(); });
        EXPECT_EQ(main_id, here);
        EXPECT_NE(side_id, here);
        if (piece == 0) first_side = side_id;
        EXPECT_EQ(side_id, first_side) << piece;  // the same thread every time
    }
    EXPECT_EQ(sum, 199 * 200 / 2);
}

TEST(SideThread, SmallPiecesRunHereSideFirst) {
    SideThread side;
    std::string order;
    side.run_beside([&] { order += "side "; }, [&] { order += "main"; }, false);
    EXPECT_EQ(order, "side main");
}

TEST(SideThread, ExceptionsComeBackTheMainOneFirst) {
    for (const bool worth_a_thread : {true, false}) {
        SCOPED_TRACE(worth_a_thread ? "beside" : "here");
        SideThread side;
        const auto fails = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
        std::atomic<bool> main_ran = false, side_ran = false;
        try {
            side.run_beside(fails("side"), [&] { main_ran = true; }, worth_a_thread);
            FAIL() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "side");
        }
        EXPECT_TRUE(main_ran);
        try {
            side.run_beside([&] { side_ran = true; }, fails("main"), worth_a_thread);
            FAIL() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "main");
        }
        EXPECT_TRUE(side_ran);
        try {
            side.run_beside(fails("side"), fails("main"), worth_a_thread);
            FAIL() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "main");
        }
        // The thread is still there for the next piece after all that.
        int after = 0;
        side.run_beside([&] { after = 1; }, [] {}, worth_a_thread);
        EXPECT_EQ(after, 1);
    }
}

}  // namespace
}  // namespace corvantis
