/*
 * Drives cut-scene playback, captions, the skip button and delayed callbacks with four independent
 * components. The typer takes its caption out of the text element in Awake, splits it into
 * characters and puts them back one per repeated call, until the last one ends the repetition. The
 * timeline handler only passes requests on to its timeline, and the remaining two act at start or
 * a set time after enabling and disabling.
 */
#include "frontend/cutscene.h"

#include "platform/anim/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

namespace rk {
namespace {

// Byte offsets where each UTF-8 code point of `s` starts (continuation bytes are 10xxxxxx).
std::vector<size_t> CodePointStarts(const std::string& s) {
  // For example, "aéb" is the bytes 61 C3 A9 62; A9 is a continuation byte, so the starts are 0, 1
  // and 3.
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

// ----- TimeLineHandler -----

void TimeLineHandler::StartPlayable() {
  if (Timeline* t = Playable.get()) t->Play();
}

// Freezes by setting the speed to 0 instead of stopping, so ResumePlayable can go on from there.
// ResumePlayable clears `IsPause`, which makes later calls here do nothing until it is set again.
void TimeLineHandler::StopPlayable() {
  if (!IsPause) return;
  if (Timeline* t = Playable.get()) t->SetSpeed(0.0f);
}

void TimeLineHandler::ResumePlayable() {
  IsPause = false;
  if (Timeline* t = Playable.get()) t->SetSpeed(1.0f);
}

void TimeLineHandler::DeactivePlayable() {
  if (Timeline* t = Playable.get()) t->Stop();
}

// ----- TextTyper -----

void TextTyper::Awake() {
  // A later typer does not replace the first, and OnDestroy clears the pointer only for the typer
  // it names.
  if (!ins) ins = this;
  textComp = GetComponent<Text>();
  audioComp = GetComponent<AudioSource>();
  counter = 0;
  if (Text* t = textComp.get()) {
    // The caption is saved before the element is emptied, since Type appends to that element.
    textToType = t->text;
    t->text.clear();
  }
  starts_ = CodePointStarts(textToType);
  if (startOnCreate) StartTyping();
}

void TextTyper::Start() {
  volumeVariation = 0.1f;
  typeSpeed = 0.1f;
  startDelay = 1.0f;
  startOnCreate = true;
}

void TextTyper::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void TextTyper::StartTyping() {
  if (typing) {
    log::info(gameObject().name + " : Is already typing!");
    return;
  }
  // Computed again because `textToType` may have changed since Awake; offsets of another string
  // would cut characters in the wrong places.
  starts_ = CodePointStarts(textToType);
  if (starts_.empty()) return;  // an empty caption types nothing
  // Set before the first character appears, so a second call during `startDelay` is refused too.
  typing = true;
  InvokeRepeating("Type", startDelay, typeSpeed);
}

void TextTyper::Type() {
  // Reached when typing is started again after a full run, as `counter` stays at the length until
  // StopTyping resets it.
  if (counter < 0 || counter >= length()) {
    typing = false;
    CancelInvoke("Type");
    return;
  }
  typing = true;
  const size_t from = starts_[static_cast<size_t>(counter)];
  // A character ends where the next begins, and the last one ends with the string: in "aéb",
  // `counter` 1 copies bytes 1 and 2.
  const size_t to = counter + 1 < length() ? starts_[static_cast<size_t>(counter) + 1] : textToType.size();
  if (Text* t = textComp.get()) t->text += textToType.substr(from, to - from);
  if (AudioSource* a = audioComp.get()) a->Play();
  ++counter;
  RandomiseVolume();
  // Ends with the last character, so `typing` turns false without waiting for one more call.
  if (counter == length()) {
    typing = false;
    CancelInvoke("Type");
  }
}

void TextTyper::RandomiseVolume() {
  if (AudioSource* a = audioComp.get())
    a->volume = Random::Range(1.0f - volumeVariation, 1.0f + volumeVariation);
}

void TextTyper::StopTyping() {
  counter = 0;
  typing = false;
  CancelInvoke("Type");
}

// ----- skipOn -----

void skipOn::Start() {
  ProgressStore& store = ProgressPrefs::Get();
  // Only the key's presence counts, not its value. Once it exists the button stays as the scene
  // has it.
  if (store.HasKey("cutscene")) return;
  store.SetInt("cutscene", 1);
  gameObject().SetActive(false);
}

// ----- GeneralScript -----

void GeneralScript::OnEnable() { Invoke("DelayedEnableEvent", enableEventWait); }
// Counts on Invoke still firing for a disabled component. Nothing here cancels a call pending from
// OnEnable.
void GeneralScript::OnDisable() { Invoke("DelayedDisableEvent", disableEventWait); }
void GeneralScript::DelayedEnableEvent() { enableEvents.Invoke(); }
void GeneralScript::DelayedDisableEvent() { disableEvents.Invoke(); }

RK_REGISTER(TimeLineHandler) {
  r.field("Playable", &TimeLineHandler::Playable);
  r.field("IsPause", &TimeLineHandler::IsPause);
  r.op("StartPlayable", &TimeLineHandler::StartPlayable);
  r.op("StopPlayable", &TimeLineHandler::StopPlayable);
  r.op("ResumePlayable", &TimeLineHandler::ResumePlayable);
  r.op("DeactivePlayable", &TimeLineHandler::DeactivePlayable);
}

RK_REGISTER(TextTyper) {
  r.field("ins", &TextTyper::ins);
  r.field("typeSpeed", &TextTyper::typeSpeed);
  r.field("startDelay", &TextTyper::startDelay);
  r.field("volumeVariation", &TextTyper::volumeVariation);
  r.field("startOnCreate", &TextTyper::startOnCreate);
  r.field("counter", &TextTyper::counter);
  r.field("textToType", &TextTyper::textToType);
  r.field("typing", &TextTyper::typing);
  r.field("textComp", &TextTyper::textComp);
  r.field("audioComp", &TextTyper::audioComp);
  r.op("StartTyping", &TextTyper::StartTyping);
  // The same string is passed to InvokeRepeating and CancelInvoke, so a rename has to change them
  // all.
  r.op("Type", &TextTyper::Type);
  r.op("RandomiseVolume", &TextTyper::RandomiseVolume);
  r.op("StopTyping", &TextTyper::StopTyping);
  r.op("IsTyping", &TextTyper::IsTyping);
}

RK_REGISTER(skipOn) {}

RK_REGISTER(GeneralScript) {
  r.field("enableEventWait", &GeneralScript::enableEventWait);
  r.field("disableEventWait", &GeneralScript::disableEventWait);
  r.field("enableEvents", &GeneralScript::enableEvents);
  r.field("disableEvents", &GeneralScript::disableEvents);
  r.op("DelayedEnableEvent", &GeneralScript::DelayedEnableEvent);
  r.op("DelayedDisableEvent", &GeneralScript::DelayedDisableEvent);
}

}  // namespace rk
