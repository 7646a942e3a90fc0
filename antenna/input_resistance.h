#pragma once
// Input resistance of the terminated sloping V from the wavelength, the wire
// radius and half the apex angle. Thick wires or small apex angles give a
// negative value, which is returned as computed.
namespace sv {

long double InputResistance(long double wavelength_m, long double wire_radius_m,
                            long double half_apex_rad);

}  // namespace sv
