/*
 * Builds gtest assertion results for what a call throws. describedCheck serves both
 * throwsDescribed and throwsDescribedPrefix: it catches a DescribedException and compares its
 * caption with either its whole message or the message's start. throwsMessage does the same for
 * the what() of a std::runtime_error. Each failure names what was caught, or says that nothing was
 * thrown. failureOf returns the runtime_error's text instead of judging it.
 */
#include "support/ExceptionChecks.h"

#include "utils/common/Exceptions.h"

#include <stdexcept>

namespace hmtest {

namespace {

::testing::AssertionResult describedCheck(const std::function<void()>& call,
    const std::string& caption, const std::string& message, bool wholeMessage)
{
    // Used only in failure messages: caption "Import error" with the prefix "Bad" reads [Import
    // error] [Bad...].
    const std::string expected = "[" + caption + "] [" + message + (wholeMessage ? "]" : "...]");
    try {
        call();
    } catch (const DescribedException& e) {
        // compare(0, size, message) == 0 is a prefix test: a message shorter than the expected
        // start never matches, and an empty start always does.
        const bool messageMatches = wholeMessage
            ? e.getMessage() == message
            : e.getMessage().compare(0, message.size(), message) == 0;
        if (e.getCaption() == caption && messageMatches)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "caught [" << e.getCaption() << "] ["
                                             << e.getMessage() << "], expected " << expected;
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "caught another exception: " << e.what();
    } catch (...) {
        return ::testing::AssertionFailure() << "caught a non-exception";
    }
    return ::testing::AssertionFailure() << "nothing thrown, expected " << expected;
}

} // namespace

::testing::AssertionResult throwsDescribed(
    const std::function<void()>& call, const std::string& caption, const std::string& message)
{
    return describedCheck(call, caption, message, true);
}

::testing::AssertionResult throwsDescribedPrefix(
    const std::function<void()>& call, const std::string& caption, const std::string& messageStart)
{
    return describedCheck(call, caption, messageStart, false);
}

::testing::AssertionResult throwsMessage(
    const std::function<void()>& call, const std::string& message)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        if (e.what() == message)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "caught \"" << e.what() << "\", expected \"" << message << "\"";
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure()
            << "caught an exception that is no std::runtime_error: " << e.what();
    } catch (...) {
        return ::testing::AssertionFailure() << "caught a non-exception";
    }
    return ::testing::AssertionFailure() << "nothing thrown, expected \"" << message << "\"";
}

std::string failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // A runtime_error with an empty what() also yields "", so callers cannot tell it from no
    // throw.
    return "";
}

} // namespace hmtest
