#pragma once

#include <array>
#include <cstddef>

namespace terra {

// The 48-point Gauss-Legendre rule on [-1, 1]: nodes are the roots of the
// Legendre polynomial P_48, weights 2 / ((1 - x^2) P_48'(x)^2). The exact
// values, rounded to single precision.
inline constexpr std::size_t gl48_points = 48;

namespace gl48_detail {

struct NodeWeight {
  float node;
  float weight;
};

// The positive half of the rule, node ascending; the rule is symmetric.
inline constexpr std::array<NodeWeight, gl48_points / 2> positive_half{{
    {0.03238017096f, 0.06473769681f},
    {0.09700469921f, 0.06446616444f},
    {0.1612223561f, 0.06392423858f},
    {0.2247637904f, 0.06311419229f},
    {0.2873624874f, 0.06203942316f},
    {0.3487558863f, 0.06070443917f},
    {0.4086864820f, 0.05911483970f},
    {0.4669029048f, 0.05727729210f},
    {0.5231609747f, 0.05519950370f},
    {0.5772247261f, 0.05289018949f},
    {0.6288673968f, 0.05035903555f},
    {0.6778723796f, 0.04761665849f},
    {0.7240341309f, 0.04467456086f},
    {0.7671590325f, 0.04154508294f},
    {0.8070662040f, 0.03824135107f},
    {0.8435882616f, 0.03477722256f},
    {0.8765720203f, 0.03116722783f},
    {0.9058791367f, 0.02742650971f},
    {0.9313866907f, 0.02357076084f},
    {0.9529877032f, 0.01961616046f},
    {0.9705915925f, 0.01557931572f},
    {0.9841245837f, 0.01147723458f},
    {0.9935301723f, 0.007327553901f},
    {0.9987710073f, 0.003153346052f},
}};

// The whole rule in ascending node order: the mirrored half, then the half.
constexpr std::array<float, gl48_points> unfold(bool nodes) {
  std::array<float, gl48_points> all{};
  constexpr std::size_t half = gl48_points / 2;
  for (std::size_t i = 0; i < half; ++i) {
    const NodeWeight& p = positive_half[i];
    all[half + i] = nodes ? p.node : p.weight;
    all[half - 1 - i] = nodes ? -p.node : p.weight;
  }
  return all;
}

}  // namespace gl48_detail

// Nodes ascending (gl48_node[0] = -0.9987710) and their weights.
inline constexpr std::array<float, gl48_points> gl48_node = gl48_detail::unfold(true);
inline constexpr std::array<float, gl48_points> gl48_weight = gl48_detail::unfold(false);

}  // namespace terra
