// A seam the output tests control: the next flush, sync or close of a file
// that torma's code asks of the C library can be made to fail with an error
// of the test's choosing, as a full disk, a failing device or a network file
// system would make it fail. The calls are wrapped in this test program
// only; unarmed, each is the library's own.
#pragma once

namespace test_support {

enum class failing_call { none, flush, sync, close };

// Makes the next call of that kind fail with `error` (errno); `none` disarms.
void fail_next(failing_call call, int error);
// Whether the armed failure has come.
bool failure_came();

}  // namespace test_support
