// Weave of the Norns: 128 slowly moving wavy lines over a horizontal colour blend.
// x runs from -5 at the left edge to 5 at the right edge. The C++ evaluation of the presentation
// background (NorvaneWeaveShader.cpp) computes the same function; change both together.
uniform vec3 iResolution;
uniform float iTime;

const vec4 lineColor = vec4(0.1, 0.2, 0.8, 1.0); //#ShaderMainColor#
const float speed = -0.05;
const int lineCount = 128;

// The mean of three cosines: a smooth pseudo-random wave.
float wave(float x) {
  return (cos(x) + cos(x * 1.3 + 1.3) + cos(x * 1.4 + 1.4)) / 3.0;
}

float random(float n) {
  return fract(sin(n * 12.9898) * 43758.5453);
}

void main() {
  vec2 uv = vec2(gl_FragCoord.x / iResolution.x, 1.0 - gl_FragCoord.y / iResolution.y);
  vec2 p = vec2((uv.x - 0.5) * 10.0, (uv.y - 0.5) * 10.0 * iResolution.y / iResolution.x);
  float t = iTime * speed;
  float middle = 1.0 - abs(uv.x - 0.5) * 2.0;
  float halfWidth = mix(0.001, 0.05, middle);
  float spread = mix(1.2, 2.5, middle);
  float y = p.y + wave(p.x * 0.4 + t * 4.0) * 0.6;

  vec4 blend = mix(lineColor * 0.5, lineColor - vec4(0.2, 0.2, 0.7, 0.0), uv.x);
  vec3 color = blend.rgb * sin(3.14159265 * uv.y);

  vec3 lines = vec3(0.0);
  for (int i = 0; i < lineCount; i++) {
    float n = float(i);
    float brightness = 0.3 + 0.7 * random(n + 1.0);
    float lineY = (n / float(lineCount) - 0.5) * spread + wave(p.x * 0.7 + n * 0.37 + t * (8.0 + 4.0 * random(n))) * 0.3;
    float distance = abs(y - lineY);
    float soft = (1.0 - smoothstep(0.0, halfWidth * 10.0, distance)) * 0.08;
    float core = 1.0 - smoothstep(0.0, halfWidth, distance);
    lines += lineColor.rgb * (soft + core) * brightness;
  }
  gl_FragColor = vec4(color + lines * middle, 1.0);
}
