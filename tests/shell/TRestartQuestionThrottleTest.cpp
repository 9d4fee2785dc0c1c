/*
 * Checks by counting calls, without a clock, how often repeated detections may raise the restart
 * question.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/TRestartQuestionThrottle.h"

namespace quillon::test {
namespace {

TEST(RestartQuestionThrottle, AsksAtTheFirstDetectionAndThenEverySixtyFirst)
{
    TRestartQuestionThrottle throttle;
    std::vector<int> asked;
    for (int detection = 1; detection <= 130; ++detection) {
        if (throttle.ShouldAsk()) {
            asked.push_back(detection);
            throttle.QuestionAnswered();
        }
    }
    // Sixty detections pass silently after each question: 1 + 61 = 62, 62 + 61 = 123, and the next
    // would be 184, beyond the loop.
    EXPECT_EQ(asked, (std::vector<int>{1, 62, 123}));
}

TEST(RestartQuestionThrottle, ADetectionWhileTheQuestionIsOpenOnlyCountsDown)
{
    TRestartQuestionThrottle throttle;
    ASSERT_TRUE(throttle.ShouldAsk());
    EXPECT_FALSE(throttle.ShouldAsk());  // handled while the question is open
    throttle.QuestionAnswered();
    EXPECT_EQ(throttle.Counter(), TRestartQuestionThrottle::kDetectionsBetweenQuestions);
}

}  // namespace
}  // namespace quillon::test
