// The GLSL ES 3.00 programs. The mesh program is built in variants by defines: PER_PIXEL (light per
// pixel, else per vertex), BAKED (merged static geometry: light baked into vertices), UNLIT, SHADOWS,
// OUTLINE (a silhouette grown by a number of pixels) and DEPTH (shadow casters).
#pragma once

namespace hb::shaders {

// Lighting is worked out here except in PER_PIXEL without BAKED, where the fragment stage ignores
// vLight and vSun. The sun term stays apart from vLight so that a shadow can dim it alone. BAKED
// takes corner shading from aBake.x and sun from aBake.y, both filled by mergeStatic, so a moved
// sun needs a new merge; point lights stay live. Their fall is squared: a quarter remains at half
// range. The outline offset is multiplied by w to survive the perspective divide: width 3 on 600
// pixels is 0.01 of clip space's span of 2, which is 3 pixels.
inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec2 aBake;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uTiling;
uniform vec3 uToSun;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz position, w range
uniform vec3 uPointColor[4];
uniform mat4 uShadowMatrix;
uniform vec2 uViewportSize;
uniform float uOutlineWidth;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vSun;
out vec4 vShadow;

vec3 ambientLight(vec3 n) { return mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5); }

vec3 pointLights(vec3 p, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i].xyz - p;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        sum += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
    }
    return sum;
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(uNormalMatrix * aNormal);
    vNormal = n;
    vUv = aUv * uTiling;
    vColor = aColor;
    vLight = vec3(1.0);
    vSun = 0.0;
    vShadow = vec4(0.0);
#if defined(SHADOWS)
    vShadow = uShadowMatrix * world;
#endif
#if defined(BAKED)
    vLight = ambientLight(n) * aBake.x + pointLights(world.xyz, n);
    vSun = aBake.y;
#elif !defined(PER_PIXEL) && !defined(UNLIT)
    vLight = ambientLight(n) + pointLights(world.xyz, n);
    vSun = max(dot(n, uToSun), 0.0);
#endif
    gl_Position = uViewProj * world;
#if defined(OUTLINE)
    // Grow away from the part's projected origin, in pixels: hard-edged meshes have face normals
    // that point at the camera and would not grow at all.
    vec4 origin = uViewProj * uModel * vec4(0.0, 0.0, 0.0, 1.0);
    vec2 away = (gl_Position.xy / gl_Position.w - origin.xy / origin.w) * uViewportSize;
    vec2 dir = length(away) > 0.0001 ? normalize(away) : vec2(0.0);
    gl_Position.xy += dir * uOutlineWidth * 2.0 / uViewportSize * gl_Position.w;
#endif
}
)";

// uShadowMatrix must already map into 0..1, since nothing is rescaled here; points outside the map
// count as lit. Full shadow keeps a quarter of the sun. The highlight is added to light, not to
// sun, so shadow does not dim it. Emission comes after lighting but before fog, so fog hides
// glowing things too. With fog from 10 to 50, a point 30 away is half fogged; the 0.001 floor
// avoids dividing by zero when start equals end. With SHADOWS, uTexture and uShadowMap need
// different texture units, because their sampler types differ.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vSun;
in vec4 vShadow;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform sampler2DShadow uShadowMap;

out vec4 fragColor;

void main() {
#if defined(DEPTH)
    fragColor = vec4(1.0);
#elif defined(OUTLINE)
    fragColor = uColor;
#else
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 lit;
#if defined(UNLIT)
    lit = base.rgb;
#else
    vec3 light = vLight;
    float sun = vSun;
#if defined(PER_PIXEL) && !defined(BAKED)
    vec3 n = normalize(vNormal);
    light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.0001)), 0.0);
    }
    sun = max(dot(n, uToSun), 0.0);
    // A soft highlight keeps plastic-looking toys from going flat.
    vec3 view = normalize(uCameraPos - vWorld);
    light += uSunColor * 0.25 * pow(max(dot(n, normalize(uToSun + view)), 0.0), 24.0);
#endif
    float shadow = 1.0;
#if defined(SHADOWS)
    vec3 s = vShadow.xyz / vShadow.w;
    if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0) shadow = texture(uShadowMap, s);
#endif
    lit = base.rgb * (light + uSunColor * sun * mix(0.25, 1.0, shadow));
#endif
    lit += uEmission;
    float fog = uFog.z * clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
#endif
}
)";

// A triangle over the whole viewport: gl_VertexID 0, 1, 2.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Subtracting the unprojected near point from the far one gives the view ray, and this also holds
// for orthographic cameras, whose rays are parallel. Exponents below 1 make the colour leave the
// horizon quickly: at dir.y 0.25 the mix is already about 0.47 towards uTop. The sun's disc fades
// out between roughly 2.6 and 4 degrees from its centre, and uHasSun at 0 removes disc and glow
// together.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uHasSun;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.55)) : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
    float s = max(dot(dir, uToSun), 0.0);
    c += uHasSun * (uSunColor * (smoothstep(0.9975, 0.999, s) + 0.25 * pow(s, 64.0)));
    fragColor = vec4(c, 1.0);
}
)";

// Canvas positions start at the top left with y downwards, hence the flipped y: on an 800 by 600
// canvas, (200, 150) becomes (-0.5, 0.5). The incoming z is dropped, so it cannot order
// overlapping items.
inline constexpr const char* kOverlayVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 p = aPosition.xy / uCanvasSize;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

// uScreenSize must be in framebuffer pixels, as gl_FragCoord is, and not in canvas units. With
// BLUR_BEHIND the vertex alpha is only a switch: 0.3 shows the blur as strongly as 1.0, and the
// tint is not applied.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uBlur;
uniform vec2 uScreenSize;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
#if defined(BLUR_BEHIND)
    // The blurred scene, cut to the shape of the command's picture.
    fragColor = vec4(texture(uBlur, gl_FragCoord.xy / uScreenSize).rgb, t.a * step(0.001, vColor.a));
#else
    fragColor = t * vColor;
#endif
}
)";

// Each run blurs along one axis, so a full blur takes two, the second reading the first's result
// from another texture. The fractional offsets need linear filtering: 1.385 blends the texels at 1
// and 2 in one fetch. The weights add up to 0.999, which keeps brightness steady; change them
// together.
inline constexpr const char* kBlurFragment = R"(
in vec2 vNdc;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur's direction
out vec4 fragColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = texture(uSource, uv).rgb * 0.227;
    c += (texture(uSource, uv + uStep * 1.385).rgb + texture(uSource, uv - uStep * 1.385).rgb) * 0.316;
    c += (texture(uSource, uv + uStep * 3.231).rgb + texture(uSource, uv - uStep * 3.231).rgb) * 0.070;
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace hb::shaders
