#pragma once
// Codes and records of the 2D display device: result codes shaped like the
// system's HRESULTs, pixel formats, pools, render and texture stage states,
// and the small records the device calls take.
#include <cstdint>

namespace plat {

// ---------------------------------------------------------------- results
using GfxResult = int32_t;

constexpr GfxResult GfxCode(uint32_t value) { return static_cast<GfxResult>(value); }

constexpr GfxResult GFX_OK = 0;
constexpr GfxResult GFXERR_WRONGTEXTUREFORMAT = GfxCode(0x88760818u);
constexpr GfxResult GFXERR_DEVICELOST = GfxCode(0x88760868u);
constexpr GfxResult GFXERR_DEVICENOTRESET = GfxCode(0x88760869u);
constexpr GfxResult GFXERR_NOTAVAILABLE = GfxCode(0x8876086Au);
constexpr GfxResult GFXERR_INVALIDCALL = GfxCode(0x8876086Cu);
constexpr GfxResult GFXERR_OUTOFVIDEOMEMORY = GfxCode(0x8876017Cu);
constexpr GfxResult GFXERR_INVALIDDATA = GfxCode(0x88760B59u);  // utility: unreadable image
constexpr GfxResult GFX_E_OUTOFMEMORY = GfxCode(0x8007000Eu);
constexpr GfxResult GFX_E_FAIL = GfxCode(0x80004005u);

constexpr bool GfxSucceeded(GfxResult r) { return r >= 0; }
constexpr bool GfxFailed(GfxResult r) { return r < 0; }

// The interface version the factory expects.
constexpr uint32_t GFX_SDK_VERSION = 220;

// ---------------------------------------------------------------- colours
// 0xAARRGGBB.
using GfxColor = uint32_t;
constexpr GfxColor GfxArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// ---------------------------------------------------------------- formats
enum GfxFormat : uint32_t {
  GFXFMT_UNKNOWN = 0,
  GFXFMT_A8R8G8B8 = 21,
  GFXFMT_X8R8G8B8 = 22,
  GFXFMT_R5G6B5 = 23,
  GFXFMT_A1R5G5B5 = 25,
  GFXFMT_A4R4G4B4 = 26,
};

// Memory pools.
enum GfxPool : uint32_t {
  GFXPOOL_DEFAULT = 0,  // lost on Reset: must be released before it
  GFXPOOL_MANAGED = 1,  // survives Reset
  GFXPOOL_SYSTEMMEM = 2,
  GFXPOOL_SCRATCH = 3,  // memory only: not limited by the caps, never drawn
};

// Usage flags.
constexpr uint32_t GFXUSAGE_RENDERTARGET = 0x00000001;
constexpr uint32_t GFXUSAGE_DYNAMIC = 0x00000200;

// Lock flags.
constexpr uint32_t GFXLOCK_READONLY = 0x00000010;
constexpr uint32_t GFXLOCK_NOSYSLOCK = 0x00000800;
constexpr uint32_t GFXLOCK_NOOVERWRITE = 0x00001000;
constexpr uint32_t GFXLOCK_DISCARD = 0x00002000;

// Resource types in a level description.
constexpr uint32_t GFXRTYPE_SURFACE = 1;
constexpr uint32_t GFXRTYPE_TEXTURE = 3;

constexpr uint32_t GFXMULTISAMPLE_NONE = 0;

// ---------------------------------------------------------------- render states
enum GfxRenderStateType : uint32_t {
  GFXRS_ZENABLE = 7,
  GFXRS_ZWRITEENABLE = 14,
  GFXRS_ALPHATESTENABLE = 15,
  GFXRS_SRCBLEND = 19,
  GFXRS_DESTBLEND = 20,
  GFXRS_CULLMODE = 22,
  GFXRS_ZFUNC = 23,
  GFXRS_ALPHAREF = 24,
  GFXRS_ALPHAFUNC = 25,
  GFXRS_DITHERENABLE = 26,
  GFXRS_ALPHABLENDENABLE = 27,
  GFXRS_TEXTUREFACTOR = 60,
  GFXRS_LIGHTING = 137,
};
constexpr uint32_t GFX_RENDER_STATE_COUNT = 256;

enum GfxCull : uint32_t { GFXCULL_NONE = 1, GFXCULL_CW = 2, GFXCULL_CCW = 3 };

enum GfxCmpFunc : uint32_t {
  GFXCMP_NEVER = 1,
  GFXCMP_LESS = 2,
  GFXCMP_EQUAL = 3,
  GFXCMP_LESSEQUAL = 4,
  GFXCMP_GREATER = 5,
  GFXCMP_NOTEQUAL = 6,
  GFXCMP_GREATEREQUAL = 7,
  GFXCMP_ALWAYS = 8,
};

// Blend factors. The display passes these codes on as raw numbers, so their
// values are part of the interface.
enum GfxBlend : uint32_t {
  GFXBLEND_ZERO = 1,
  GFXBLEND_ONE = 2,
  GFXBLEND_SRCCOLOR = 3,
  GFXBLEND_INVSRCCOLOR = 4,
  GFXBLEND_SRCALPHA = 5,
  GFXBLEND_INVSRCALPHA = 6,
  GFXBLEND_DESTALPHA = 7,
  GFXBLEND_INVDESTALPHA = 8,
  GFXBLEND_DESTCOLOR = 9,
  GFXBLEND_INVDESTCOLOR = 10,
  GFXBLEND_SRCALPHASAT = 11,
  GFXBLEND_BOTHSRCALPHA = 12,
  GFXBLEND_BOTHINVSRCALPHA = 13,
};

// ---------------------------------------------------------------- texture stages
constexpr uint32_t GFX_MAX_TEXTURE_STAGES = 8;
// Stages whose colour operations the rasteriser carries out.
constexpr uint32_t GFX_ACTIVE_TEXTURE_STAGES = 2;

enum GfxTextureStageStateType : uint32_t {
  GFXTSS_COLOROP = 1,
  GFXTSS_COLORARG1 = 2,
  GFXTSS_COLORARG2 = 3,
  GFXTSS_ALPHAOP = 4,
  GFXTSS_ALPHAARG1 = 5,
  GFXTSS_ALPHAARG2 = 6,
  GFXTSS_TEXCOORDINDEX = 11,
  GFXTSS_ADDRESSU = 13,
  GFXTSS_ADDRESSV = 14,
  GFXTSS_BORDERCOLOR = 15,
  GFXTSS_MAGFILTER = 16,
  GFXTSS_MINFILTER = 17,
  GFXTSS_MIPFILTER = 18,
};
constexpr uint32_t GFX_STAGE_STATE_COUNT = 32;

enum GfxTextureOp : uint32_t {
  GFXTOP_DISABLE = 1,
  GFXTOP_SELECTARG1 = 2,
  GFXTOP_SELECTARG2 = 3,
  GFXTOP_MODULATE = 4,
  GFXTOP_ADD = 7,
};

// Texture arguments, optionally combined with one of the modifiers.
constexpr uint32_t GFXTA_SELECTMASK = 0x0000000F;
constexpr uint32_t GFXTA_DIFFUSE = 0x00000000;
constexpr uint32_t GFXTA_CURRENT = 0x00000001;
constexpr uint32_t GFXTA_TEXTURE = 0x00000002;
constexpr uint32_t GFXTA_TFACTOR = 0x00000003;
constexpr uint32_t GFXTA_COMPLEMENT = 0x00000010;
constexpr uint32_t GFXTA_ALPHAREPLICATE = 0x00000020;

enum GfxTextureFilter : uint32_t {
  GFXTEXF_NONE = 0,
  GFXTEXF_POINT = 1,
  GFXTEXF_LINEAR = 2,
};

enum GfxTextureAddress : uint32_t {
  GFXTADDRESS_WRAP = 1,
  GFXTADDRESS_MIRROR = 2,
  GFXTADDRESS_CLAMP = 3,
};

// ---------------------------------------------------------------- transforms, vertices
enum GfxTransformType : uint32_t {
  GFXTS_VIEW = 2,
  GFXTS_PROJECTION = 3,
  GFXTS_WORLD = 256,
};

// Flexible vertex format bits.
constexpr uint32_t GFXFVF_XYZ = 0x002;
constexpr uint32_t GFXFVF_DIFFUSE = 0x040;
constexpr uint32_t GFXFVF_TEX1 = 0x100;

enum GfxPrimitiveType : uint32_t {
  GFXPT_TRIANGLELIST = 4,
  GFXPT_TRIANGLESTRIP = 5,
  GFXPT_TRIANGLEFAN = 6,
};

// Clear flags.
constexpr uint32_t GFXCLEAR_TARGET = 0x1;
constexpr uint32_t GFXCLEAR_ZBUFFER = 0x2;
constexpr uint32_t GFXCLEAR_STENCIL = 0x4;

// ---------------------------------------------------------------- device creation
enum GfxDeviceType : uint32_t { GFXDEVTYPE_HAL = 1, GFXDEVTYPE_REF = 2 };
constexpr uint32_t GFXADAPTER_DEFAULT = 0;

constexpr uint32_t GFXCREATE_MULTITHREADED = 0x00000004;
constexpr uint32_t GFXCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr uint32_t GFXCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;

constexpr uint32_t GFXSWAPEFFECT_DISCARD = 1;
constexpr uint32_t GFXPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t GFXPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

// The window a device presents into. Opaque to the device: the window layer
// gives it meaning.
struct WindowObject;
using WindowHandle = WindowObject*;

// ---------------------------------------------------------------- records
// Edges as the system's rectangles: right and bottom lie outside.
struct GfxRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Row-vector 4x4 matrix: a point (x, y, z, 1) is multiplied from the left, and
// the translation sits in row 3.
struct GfxMatrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static GfxMatrix Identity() { return GfxMatrix(); }
};

struct GfxViewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct GfxDisplayMode {
  uint32_t width = 0, height = 0, refreshRate = 0;
  GfxFormat format = GFXFMT_UNKNOWN;
};

struct GfxPresentParameters {
  uint32_t backBufferWidth = 0, backBufferHeight = 0;
  GfxFormat backBufferFormat = GFXFMT_UNKNOWN;
  uint32_t backBufferCount = 0;
  uint32_t multiSampleType = GFXMULTISAMPLE_NONE;
  uint32_t swapEffect = 0;
  WindowHandle deviceWindow = nullptr;
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  GfxFormat autoDepthStencilFormat = GFXFMT_UNKNOWN;
  uint32_t flags = 0;
  uint32_t fullScreenRefreshRateInHz = 0;
  uint32_t fullScreenPresentationInterval = 0;
};

struct GfxCaps {
  uint32_t deviceType = GFXDEVTYPE_HAL;
  uint32_t adapterOrdinal = 0;
  uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
  uint32_t maxTextureBlendStages = GFX_ACTIVE_TEXTURE_STAGES;
  uint32_t maxSimultaneousTextures = GFX_ACTIVE_TEXTURE_STAGES;
  uint32_t cursorCaps = 1;  // a colour cursor in every mode
};

struct GfxSurfaceDesc {
  GfxFormat format = GFXFMT_UNKNOWN;
  uint32_t type = 0;
  uint32_t usage = 0;
  GfxPool pool = GFXPOOL_DEFAULT;
  uint32_t size = 0;  // bytes
  uint32_t multiSampleType = GFXMULTISAMPLE_NONE;
  uint32_t width = 0, height = 0;
};

struct GfxLockedRect {
  int32_t pitch = 0;  // bytes from one row to the next
  void* bits = nullptr;
};

// The vertex layout of GFXFVF_XYZ | GFXFVF_DIFFUSE | GFXFVF_TEX1 (24 bytes).
struct GfxVertex {
  float x, y, z;
  GfxColor diffuse;
  float u, v;
};
static_assert(sizeof(GfxVertex) == 24, "vertex layout");

// Bytes per pixel of a texture format; 0 for formats the device does not hold.
constexpr uint32_t GfxBytesPerPixel(GfxFormat format) {
  switch (format) {
    case GFXFMT_A8R8G8B8:
    case GFXFMT_X8R8G8B8:
      return 4;
    case GFXFMT_R5G6B5:
    case GFXFMT_A1R5G5B5:
    case GFXFMT_A4R4G4B4:
      return 2;
    default:
      return 0;
  }
}

}  // namespace plat
