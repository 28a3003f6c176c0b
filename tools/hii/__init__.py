"""Build-time generators of HII data: string packages, IFR forms and the setup-data blob."""
