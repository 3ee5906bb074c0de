#pragma once
// The class ids that Base::IsA answers. Every class answers 0 (Base); each class
// with an id of its own answers it and the ids of the bases it builds on, except
// where a class deliberately skips a base (noted at the class).

namespace classid {

constexpr int kBase = 0;
constexpr int kItem = 1;
constexpr int kArranger = 2;
constexpr int kModifier = 3;
constexpr int kMover = 4;
constexpr int kMoveTo = 5;
constexpr int kMoveWithCursor = 6;
constexpr int kCycler = 7;
constexpr int kDeformer = 8;
constexpr int kClock = 9;
constexpr int kActor = 11;
constexpr int kSurfaceActor = 12;
constexpr int kButton = 13;
constexpr int kLabel = 14;
constexpr int kClickableLabel = 15;
constexpr int kStateMachine = 16;
constexpr int kStateMachineXml = 17;
constexpr int kSoundPlayer = 18;
constexpr int kEvtHandler = 19;
constexpr int kClockHandler = 20;
constexpr int kRollOverHandler = 21;
constexpr int kHoverHandler = 22;
constexpr int kButtonHandler = 23;
constexpr int kDragHandler = 24;
constexpr int kCycleManager = 25;
constexpr int kEventManager = 26;
constexpr int kRenderManager = 27;
constexpr int kRes = 29;  // also ResXml
constexpr int kResAnim = 30;
constexpr int kResSound = 31;
constexpr int kResFont = 32;
constexpr int kItemFactory = 34;
constexpr int kModifierFactory = 35;
constexpr int kResourceManager = 36;
constexpr int kTimeShift = 37;
constexpr int kScrollItem = 38;
constexpr int kColorRect = 41;
constexpr int kFullScreenFader = 42;
constexpr int kEdit = 43;
constexpr int kTextBlock = 44;
constexpr int kScrollBar = 45;
constexpr int kSliderKnob = 46;
constexpr int kTiledActor = 47;
constexpr int kTiledBackground = 48;
constexpr int kMovieActor = 49;
constexpr int kProgressBar = 50;
constexpr int kCursorActor = 54;
constexpr int kUrlButton = 55;
constexpr int kOrbit = 56;
constexpr int kSineWaveMover = 58;
constexpr int kHopTo = 59;
constexpr int kOffsetTo = 60;
constexpr int kPathTo = 62;
constexpr int kFader = 65;
constexpr int kScaler = 67;
constexpr int kProcedure = 73;
constexpr int kDialog = 74;
constexpr int kRulesDialogKesh = 76;
constexpr int kVarnItemFactory = 84;
constexpr int kVarnModifierFactory = 85;
constexpr int kRadioGroup = 87;
constexpr int kMainMenu = 89;
constexpr int kParticleRect = 91;

}  // namespace classid
