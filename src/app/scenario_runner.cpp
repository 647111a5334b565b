/*
 * Carries out a parsed script against the running game, one line at a time. Run hands each line to
 * Execute, which picks a branch by the command's type and returns an outcome; the first outcome
 * that is not Passed, or a quit, ends the run. Failed means the game did not show or allow what
 * the line wanted, Error that the command itself could not be carried out. Literals become game
 * values through ToValue, and values read back become literals through ToLiteral and StoreLiteral
 * before Check compares them. Effects stay in the game between lines, so line order matters.
 */
#include "app/scenario_runner.h"

#include <fmt/format.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

#include "app/field_path.h"
#include "app/game_app.h"
#include "app/scenario_io.h"
#include "app/state_dump.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/template_catalog.h"
#include "platform/device/device.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

using namespace rk::scenario;

// Narrows a double to the game's 32-bit float and passes the other types through unchanged.
// Callers run CheckFloatRange first, because a double beyond the float range has no usable float
// value.
Value ToValue(const Literal& l) {
  return std::visit(
      [](const auto& v) -> Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>)
          return static_cast<float>(v);
        else
          return v;
      },
      l);
}

// The reverse of ToValue. A float is widened, so a stored 0.1 comes back as about 0.100000001 and
// relies on the tolerance in Compare to equal the written 0.1. An object is represented by its
// name, and an empty reference by the text "null", so a script can compare both as strings. Kinds
// with no literal form give nullopt, which Check reports as "got nothing".
std::optional<Literal> ToLiteral(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::Bool:
      return Literal(std::get<bool>(v));
    case ValueKind::Int:
      return Literal(std::get<int>(v));
    case ValueKind::Float:
      return Literal(static_cast<double>(std::get<float>(v)));
    case ValueKind::String:
      return Literal(std::get<std::string>(v));
    case ValueKind::Object: {
      const GameObject* o = std::get<ObjectValue>(v).object;
      return Literal(o ? o->name : std::string("null"));
    }
    default:
      return std::nullopt;
  }
}

// Searches the entries by key and keeps the type the store holds, so comparing an Int entry with a
// quoted "5" is reported as a type mismatch and not converted. A missing key gives nullopt.
std::optional<Literal> StoreLiteral(const ProgressStore& store, const std::string& key) {
  for (const auto& e : store.Entries()) {
    if (e.key != key) continue;
    switch (e.type) {
      case ProgressStore::Type::Int:
        return Literal(e.i);
      case ProgressStore::Type::Float:
        return Literal(static_cast<double>(e.f));
      case ProgressStore::Type::String:
        return Literal(e.s);
    }
  }
  return std::nullopt;
}

// For an expectation the game did not meet. The text may quote names and values from the script or
// the game, hence Printable.
ScenarioOutcome Fail(const Line& line, std::string what) {
  return {ScenarioOutcome::Status::Failed, line.number, Printable(what)};
}
// For a command that could not be carried out, as opposed to an unmet expectation.
ScenarioOutcome Error(const Line& line, std::string what) {
  return {ScenarioOutcome::Status::Error, line.number, Printable(what)};
}

// A literal as the game stores it: doubles become 32-bit floats, so one beyond their range is refused
// rather than turned into an infinity.
std::optional<std::string> CheckFloatRange(const Literal& value) {
  // Written as a negated <= so that NaN, for which every ordered comparison is false, is refused
  // along with infinities. 1e39 is refused; FLT_MAX itself passes.
  if (const double* d = std::get_if<double>(&value); d && !(std::fabs(*d) <= FLT_MAX))
    return "the number " + LiteralToString(value) + " is out of the range of a 32-bit float (+-3.4e38)";
  return std::nullopt;
}

// Shared by the store and field expectations. A missing value fails under every operator, !=
// included: expecting a key to differ from 5 fails when the key does not exist.
ScenarioOutcome Check(const Line& line, const std::string& what, const std::optional<Literal>& actual,
                      CompareOp op, const Literal& expected) {
  if (!actual)
    return Fail(line,
                fmt::format("expected {} {} {}, got nothing", what, ToString(op), LiteralToString(expected)));
  bool mismatch = false;
  if (Compare(*actual, op, expected, &mismatch)) return {};
  return Fail(line, fmt::format("expected {} {} {}, got {}{}", what, ToString(op), LiteralToString(expected),
                                LiteralToString(*actual), mismatch ? " (a value of another type)" : ""));
}

std::string JoinPath(const std::vector<std::string>& path) {
  std::string s;
  for (const auto& p : path) s += (s.empty() ? "" : ".") + p;
  return s;
}

}  // namespace

ScenarioRunner::ScenarioRunner(GameApp& app, FrameDriver& frames) : app_(app), frames_(frames) {}

std::string ScenarioOutcome::Describe(const std::string& file) const {
  std::string where = file.empty() ? "line " + std::to_string(line) : file + ":" + std::to_string(line);
  return line > 0 ? where + ": " + message : message;
}

// Passes for an empty script. A failure on a line takes precedence over a quit requested during
// that same line, since the outcome is tested first.
ScenarioOutcome ScenarioRunner::Run(const Script& script) {
  for (const Line& line : script.lines) {
    ScenarioOutcome out = Execute(line);
    if (out.status != ScenarioOutcome::Status::Passed || out.quit) return out;
    // A quit can also come from outside the script while a line runs; it ends the run as Passed
    // with quit set, like the `quit` command.
    if (ScenarioIo::QuitRequested()) {
      out.quit = true;
      return out;
    }
  }
  return {};
}

// Branches that detect a problem return early; the others fall through to the Passed outcome at
// the end. The chain has no final else, so a new Command alternative without its own branch would
// compile and pass while doing nothing.
ScenarioOutcome ScenarioRunner::Execute(const Line& line) {
  return std::visit(
      [&](const auto& cmd) -> ScenarioOutcome {
        using T = std::decay_t<decltype(cmd)>;
        // Fetched anew for each command and not kept in the runner, so nothing obtained before a
        // `restart` is carried over to the next line.
        Engine& engine = app_.engine();
        ProgressStore& store = app_.store();
        if constexpr (std::is_same_v<T, Wait>) {
          if (!frames_.RunSeconds(cmd.seconds))
            return Error(line, fmt::format("wait {} is too long to count in frames", cmd.seconds));
        } else if constexpr (std::is_same_v<T, Frames>) {
          // StepFrames turns a negative count into 0 before the cast to unsigned, which would
          // otherwise give a huge number.
          StepFrames(cmd.count);
        } else if constexpr (std::is_same_v<T, Call>) {
          // The target is either a record or a component type; record_type being set tells which,
          // and the parameter lookup, the owner's name and the final call all follow that choice.
          const CallTarget target = ResolveCallTarget(engine, cmd.target, cmd.operation);
          if (!target.error.empty()) return Error(line, target.error);
          std::vector<Value> args;
          // Stays null when the component type does not list the operation. The kind check below
          // is then skipped and the result of the call itself decides.
          const std::vector<ValueKind>* params = nullptr;
          if (target.record_type)
            params = &target.record_type->FindOperation(cmd.operation)->params;
          else if (const OperationInfo* op = target.type->FindOperation(cmd.operation))
            params = &op->params;
          const std::string& owner = target.record_type ? target.record_type->name : target.type->name;
          for (size_t i = 0; i < cmd.args.size(); ++i) {
            const Literal& a = cmd.args[i];
            if (std::optional<std::string> bad = CheckFloatRange(a)) return Error(line, *bad);
            // `objects` may be empty when all arguments are values, or hold an empty path for a
            // single value. In `call ObjectPool.addToStorage Tree "1 0"` the first argument has
            // the path Tree and is resolved to an object; the second has an empty path and is
            // passed as a string.
            if (i >= cmd.objects.size() || cmd.objects[i].empty()) {
              args.push_back(ToValue(a));
              continue;
            }
            const std::string where = fmt::format("{}.{} argument {}", owner, cmd.operation, i + 1);
            // A bare name for a parameter of another kind is refused before any lookup, so the
            // message can name the expected kind. Arguments beyond the known parameters are not
            // checked here.
            if (params && i < params->size() && (*params)[i] != ValueKind::Object)
              return Error(line, fmt::format("{} must be {}, got the name {}", where, KindName((*params)[i]),
                                             JoinPath(cmd.objects[i])));
            FieldRead object = ResolveObjectArgument(engine, cmd.objects[i]);
            if (!object.ok) return Error(line, where + ": " + object.error);
            args.push_back(object.value);
          }
          MemberResult r = target.record_type
                               ? Registry::CallRecord(target.record, *target.record_type, cmd.operation, args)
                               : Registry::Call(target.component, *target.type, cmd.operation, args);
          if (!r.ok) return Error(line, r.error);
        } else if constexpr (std::is_same_v<T, Click>) {
          std::string why;
          // Counts as Failed, not Error: being unable to click the object says something about the
          // state of the game.
          if (!ScenarioIo::Click(app_, cmd.object, &why))
            return Fail(line, "cannot click '" + cmd.object + "': " + why);
          // Runs a frame so the game can react to the click before the next line looks at it.
          StepFrames(1);
        } else if constexpr (std::is_same_v<T, Pointer>) {
          ScenarioIo::PointerAt(app_, cmd.kind, cmd.x, cmd.y);
          // Press and move run no frame, so a script can set up further input first and must step
          // frames itself.
          if (cmd.kind == Pointer::Kind::Tap) StepFrames(1);
        } else if constexpr (std::is_same_v<T, Release>) {
          ScenarioIo::PointerRelease(app_);
        } else if constexpr (std::is_same_v<T, Key>) {
          ScenarioIo::KeyEvent(app_, cmd.name, cmd.down);
        } else if constexpr (std::is_same_v<T, Hold>) {
          std::string why;
          if (!ScenarioIo::Hold(app_, cmd.object, cmd.down, &why))
            return Fail(line,
                        fmt::format("cannot {} '{}': {}", cmd.down ? "hold" : "release", cmd.object, why));
        } else if constexpr (std::is_same_v<T, Spawn>) {
          // An unknown name lists the registered templates in the message, or "none" if there are
          // none.
          const ObjectTemplate* tmpl = TemplateCatalog::Find(cmd.templ);
          if (!tmpl) {
            std::string known;
            for (std::string_view n : TemplateCatalog::Names())
              known += (known.empty() ? "" : ", ") + std::string(n);
            return Error(line,
                         "no template '" + cmd.templ + "' (known: " + (known.empty() ? "none" : known) + ")");
          }
          const glm::vec3 at(static_cast<float>(cmd.x), static_cast<float>(cmd.y), static_cast<float>(cmd.z));
          // The quaternion's first component is w, so this is the identity: the copy is placed
          // without extra rotation.
          engine.Instantiate(*tmpl, at, glm::quat(1, 0, 0, 0));
        } else if constexpr (std::is_same_v<T, DeviceSetting>) {
          switch (cmd.kind) {
            case DeviceSetting::Kind::Api:
              Device::SetApiLevel(cmd.number);
              break;
            case DeviceSetting::Kind::Model:
              Device::SetModelOverride(cmd.text);
              break;
            case DeviceSetting::Kind::Memory:
              Device::SetMemoryOverride(cmd.number);
              break;
          }
        } else if constexpr (std::is_same_v<T, SetStore>) {
          // The parser keeps the literal's type in step with `type`; std::get would throw if the
          // two disagreed.
          switch (cmd.type) {
            case SetStore::ValueType::Int:
              store.SetInt(cmd.key, std::get<int>(cmd.value));
              break;
            case SetStore::ValueType::Float:
              store.SetFloat(cmd.key, static_cast<float>(std::get<double>(cmd.value)));
              break;
            case SetStore::ValueType::String:
              store.SetString(cmd.key, std::get<std::string>(cmd.value));
              break;
          }
        } else if constexpr (std::is_same_v<T, SetField>) {
          // Checked before the write, so a refused number leaves the field as it was.
          if (std::optional<std::string> bad = CheckFloatRange(cmd.value)) return Error(line, *bad);
          FieldRead w = WriteFieldPath(engine, cmd.path, ToValue(cmd.value));
          if (!w.ok) return Error(line, w.error);
        } else if constexpr (std::is_same_v<T, DeleteStore>) {
          store.DeleteKey(cmd.key);
        } else if constexpr (std::is_same_v<T, ClearStore>) {
          store.DeleteAll();
        } else if constexpr (std::is_same_v<T, Online>) {
          ScenarioIo::SetOnline(cmd.online);
        } else if constexpr (std::is_same_v<T, scenario::Clock>) {
          // Hours become seconds: 1.5 advances by 5400 and -2 goes back by 7200. The message
          // prints the sign, so the direction is visible.
          if (!WallClock::Advance(std::chrono::duration<double>(cmd.hours * 3600.0)))
            return Error(line, fmt::format("clock {:+} leaves the clock's range (years {} to {})", cmd.hours,
                                           WallClock::kEarliestYear, WallClock::kLatestYear));
        } else if constexpr (std::is_same_v<T, ExpectStore>) {
          return Check(line, "store \"" + cmd.key + "\"", StoreLiteral(store, cmd.key), cmd.op, cmd.value);
        } else if constexpr (std::is_same_v<T, ExpectStorePresence>) {
          // There are only two states, so on a mismatch the actual one is simply the opposite of
          // the one expected.
          if (store.HasKey(cmd.key) != cmd.present)
            return Fail(line,
                        fmt::format("expected store \"{}\" {}, but it is {}", cmd.key,
                                    cmd.present ? "present" : "absent", cmd.present ? "absent" : "present"));
        } else if constexpr (std::is_same_v<T, ExpectField>) {
          FieldRead r = ReadFieldPath(engine, cmd.path);
          // A path that cannot be read is an unmet expectation here, whereas the same problem in a
          // field assignment is an Error.
          if (!r.ok) return Fail(line, "expected " + JoinPath(cmd.path) + ": " + r.error);
          return Check(line, JoinPath(cmd.path), ToLiteral(r.value), cmd.op, cmd.value);
        } else if constexpr (std::is_same_v<T, ExpectScene>) {
          const int index = SceneManager::ActiveSceneIndex();
          const std::string name = SceneManager::ActiveSceneName();
          // Only the form written in the script is compared, but the message shows both index and
          // name.
          if (const int* want = std::get_if<int>(&cmd.scene)) {
            if (*want != index)
              return Fail(line, fmt::format("expected scene {}, got {} \"{}\"", *want, index, name));
          } else if (std::get<std::string>(cmd.scene) != name) {
            return Fail(line, fmt::format("expected scene \"{}\", got {} \"{}\"",
                                          std::get<std::string>(cmd.scene), index, name));
          }
        } else if constexpr (std::is_same_v<T, ExpectLog>) {
          if (!log::contains(cmd.text)) return Fail(line, "expected the log to show \"" + cmd.text + "\"");
        } else if constexpr (std::is_same_v<T, ExpectEvent>) {
          if (!ScenarioIo::EventSent(cmd.name))
            return Fail(line, "expected analytics event \"" + cmd.name + "\"");
        } else if constexpr (std::is_same_v<T, ExpectSound>) {
          // Without a count, once is enough. With one, the number must match exactly, so 2 fails
          // after three plays, and 0 expresses `expect no sound`.
          if (!cmd.count) {
            if (!ScenarioIo::SoundPlayed(cmd.cue))
              return Fail(line, "expected sound \"" + cmd.cue + "\" to be heard");
          } else if (const int heard = ScenarioIo::SoundCount(cmd.cue); heard != *cmd.count) {
            return Fail(
                line,
                *cmd.count == 0
                    ? fmt::format("expected no sound \"{}\", but it was heard {} time(s)", cmd.cue, heard)
                    : fmt::format("expected sound \"{}\" {} time(s), heard {}", cmd.cue, *cmd.count, heard));
          }
        } else if constexpr (std::is_same_v<T, ExpectOpened>) {
          // On failure the requests that were made are listed, so a slightly different address is
          // easy to spot.
          if (!ScenarioIo::AddressOpened(cmd.address)) {
            std::string asked;
            for (const OpenAddressRequest& r : Device::openAddressRequests())
              asked += (asked.empty() ? "" : ", ") + ("\"" + r.address + "\"");
            return Fail(line, fmt::format("expected the device to be asked to open \"{}\"; asked: {}",
                                          cmd.address, asked.empty() ? "nothing" : asked));
          }
        } else if constexpr (std::is_same_v<T, AdsCommand>) {
          // RunAds, CheckAd and RunPad report success as an empty string. A problem running a
          // command becomes an Error, an unmet ad expectation a Failed.
          if (const std::string problem = RunAds(cmd); !problem.empty()) return Error(line, problem);
        } else if constexpr (std::is_same_v<T, ExpectAd>) {
          if (const std::string failure = CheckAd(cmd); !failure.empty()) return Fail(line, failure);
        } else if constexpr (std::is_same_v<T, ExpectVibrated>) {
          if (const int n = ScenarioIo::Vibrations(); n != cmd.count)
            return Fail(line, fmt::format("expected {} vibration(s), got {}", cmd.count, n));
        } else if constexpr (std::is_same_v<T, Dump>) {
          const std::string json = DumpState(engine, store);
          if (cmd.file.empty()) {
            std::cout << json << "\n";
          } else {
            std::ofstream out(cmd.file);
            out << json << "\n";
            // A stream that failed to open stays failed through the write, so one test covers
            // both.
            if (!out) return Error(line, "cannot write " + cmd.file);
          }
        } else if constexpr (std::is_same_v<T, Restart>) {
          // The same app object is stopped and started, so the runner's reference stays valid and
          // the script goes on with the next line.
          app_.Stop();
          if (!app_.Start()) return Error(line, "the game did not start again");
        } else if constexpr (std::is_same_v<T, SecondFinger>) {
          RunSecondFinger(app_, cmd);
        } else if constexpr (std::is_same_v<T, PadCommand>) {
          if (std::string problem = RunPad(app_, cmd); !problem.empty()) return Error(line, problem);
        } else if constexpr (std::is_same_v<T, Focus>) {
          app_.SetFocused(cmd.focused);
          // Gives the game one frame to respond to the focus change before the next line.
          StepFrames(1);
        } else if constexpr (std::is_same_v<T, Quit>) {
          // Passed with quit set, which makes Run return before any later line.
          ScenarioOutcome out;
          out.quit = true;
          return out;
        }
        return {};
      },
      line.command);
}

}  // namespace rk
