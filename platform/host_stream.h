#pragma once
// The streams a program shares with its host: standard streams prepared at start, lines read
// from a descriptor (on the calling thread, or on a serial queue with effects on the main
// queue), and whole lines written from any thread.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/line_splitter.h"
#include "platform/runloop.h"

namespace platform {

// Call first in main(), once. A standard descriptor the host left closed is opened on
// /dev/null, so that no file the program opens later takes its place (a closed input then
// reads as its end). SIGPIPE is ignored: a write to a host that has stopped reading fails
// instead of ending the process.
void prepareStandardStreams();

// ---- Writing -----------------------------------------------------------------------------

// Receives one whole line, its "\n" included; false when the line could not be taken whole.
using LineSink = std::function<bool(std::string_view)>;

// Writes each line to `fd` with one write call (repeated only for what a short write left).
// A reader that has gone loses the bytes without ending the process; the sink says false.
LineSink descriptorSink(int fd);

// Safe from any thread: each line is formed whole and handed to the sink under one lock, so
// lines of different threads never interleave.
class LineWriter {
 public:
  explicit LineWriter(LineSink sink, base::JsonWriteOptions json = {});
  explicit LineWriter(int fd, base::JsonWriteOptions json = {});
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // `text` followed by "\n". False when the sink could not take the whole line (the reader
  // has gone).
  bool writeLine(std::string_view text);
  // The value as compact JSON in the writer's options, followed by "\n". False, with nothing
  // written, when it cannot be serialised (a non-finite number, text that is not UTF-8); a
  // failed write is not reported here, since callers answer false with an encoding error line.
  [[nodiscard]] bool writeJson(const base::Json& value);
  [[nodiscard]] bool writeJson(const base::OrderedJson& value);

 private:
  // Nothing when `text` is empty; otherwise whether the sink took it.
  std::optional<bool> writeText(std::optional<std::string> text);

  std::mutex lock_;
  LineSink sink_;
  base::JsonWriteOptions json_;
};

// ---- Reading -----------------------------------------------------------------------------

using Line = base::LineSplitter::Line;

// Reads `fd` on the calling thread, blocking, and calls `onLine` for each line until the
// input ends (or can no longer be read, or would block); a last line without "\n" is still a
// line.
void readLines(int fd, base::LineSplitter::Options options,
               const std::function<void(const Line&)>& onLine);

// Reads `fd` on a serial queue of its own and gives each line to `onLine` there, so that
// decoding never stalls the main thread. The block `onLine` returns (when not empty) runs on
// the main queue; the effects of the lines run there one at a time, in line order. At the end
// of input (or when it can no longer be read), `onEnd` runs on the main queue after them.
//
// The reader stays at most one hand-over ahead of the main thread: it splits and decodes another
// read only once the effects it handed over earlier have run (or have been dropped from the
// main queue unrun). Until then one read waits in the reader and the rest in the descriptor. A
// hand-over is the lines of one read and of the reads after it whose input was already waiting,
// eight reads of 64 KiB at most.
class LineReader {
 public:
  using OnLine = std::function<Block(const Line&)>;

  LineReader(int fd, base::LineSplitter::Options options, std::string label, OnLine onLine,
             Block onEnd);
  // Stops reading; a line being handled is finished first.
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

 private:
  struct Pacing;
  class HandOverDone;

  void readAvailable();
  // False when the reader stops or the input can no longer be read now.
  bool readAndHandOver();

  int fd_;
  base::LineSplitter splitter_;
  OnLine onLine_;
  Block onEnd_;
  bool ended_ = false;
  std::shared_ptr<Pacing> pacing_;
  std::shared_ptr<Queue> queue_;
  std::unique_ptr<FdWatch> watch_;
};

}  // namespace platform
