namespace rk {}
