// Generated data: the 903 text keys, each with its key name and its texts in the 13 language
// columns (Turkish, English, ..., Bosnian). A missing text is null.
#include "core/texttable.h"

constinit const TextRow kTextRows[kTextKeyCount] = {
    {u"ABS_SISTEMI_ARIZA_UYARI_LAMBASI", {u"Abs Sistemi Ariza Uyari Lambasi"}},  // 0
    {u"ACIL_DURUM", {u"Acil Durum", u"Emergency"}},  // 1
    {u"ACIL_DURUM_ALARMI", {u"Acil Durum Alarmi", u"Emergency Alarm"}},  // 2
    {u"ACIL_DURUM_ALARMINI_DURDUR", {u"Acil Durum Alarmini Durdur", u"Stop Emergency Alarm"}},  // 3
    {u"ACIL_DURUMDA_OLAN_ARACLAR", {u"Acil Durumda Olan Araclar", u"Vehicles In Emergency"}},  // 4
    {u"ACIL_DURUMDA_OLANLAR", {u"Acil Durumda Olanlar"}},  // 5
    {u"ACIL_DURUM_SONA_ERDI", {u"Acil Durum Sona Erdi", u"Emergency Ended"}},  // 6
    {u"ACILIS_EKRANI_OLARAK_KAYDET", {u"Acilis Ekrani Olarak Kaydet", u"Save as Startup Screen"}},  // 7
    {u"ACIL_STOP_BUTONU_DURUMU", {u"Acil Stop Butonu Durumu"}},  // 8
    {u"ADBLUE_SEVIYESI", {u"Adblue Seviyesi"}},  // 9
    {u"ADRES__Adres", {u"Adres", u"Address"}},  // 10
    {u"AIRBAG_SISTEM_ARIZA_UYARI_LAMBASI", {u"Airbag Sistem Ariza Uyari Lambasi"}},  // 11
    {u"AKARSU_DENIZ", {u"Akarsu Deniz", u"River / Sea"}},  // 12
    {u"AKU_GERILIMI", {u"Aku Gerilimi"}},  // 13
    {u"AKU_VOLTAJI", {u"Aku Voltaji", u"Car Battery Voltage"}},  // 14
    {u"ALAN", {u"Alan"}},  // 15
    {u"ALARM", {u"Alarm"}},  // 16
    {u"ALARM_GONDEREN_ARACLAR", {u"Alarm Gonderen Araclar", u"Vehicles That Have Sent Alarm"}},  // 17
    {u"ALARM_GONDERENLER", {u"Alarm Gonderenler"}},  // 18
    {u"ALARM_IKONLARI", {u"Alarm Ikonlari", u"Alarm Icons"}},  // 19
    {u"ALARM_SESINI_DURDUR", {u"Alarm Sesini Durdur", u"Stop Alarm Sound"}},  // 20
    {u"ALARM_TURU", {u"Alarm Turu", u"Alarm Type"}},  // 21
    {u"ALLOWED_DISCHARGE_CURRENT", {u"Allowed Discharge Current"}},  // 22
    {u"ALLOWED_REGEN_CURRENT", {u"Allowed Regen Current"}},  // 23
    {u"ANA_MAKINE_1_BASLADI", {u"Ana Makine 1 Basladi"}},  // 24
    {u"ANA_MAKINE_1_DURDU", {u"Ana Makine 1 Durdu"}},  // 25
    {u"ANA_MAKINE_2_BASLADI", {u"Ana Makine 2 Basladi"}},  // 26
    {u"ANA_MAKINE_2_DURDU", {u"Ana Makine 2 Durdu"}},  // 27
    {u"ANA_MAKINE_3_BASLADI", {u"Ana Makine 3 Basladi"}},  // 28
    {u"ANA_MAKINE_3_DURDU", {u"Ana Makine 3 Durdu"}},  // 29
    {u"ANA_MAKINE_4_BASLADI", {u"Ana Makine 4 Basladi"}},  // 30
    {u"ANA_MAKINE_4_DURDU", {u"Ana Makine 4 Durdu"}},  // 31
    {u"ANA_MAKINE_5_BASLADI", {u"Ana Makine 5 Basladi"}},  // 32
    {u"ANA_MAKINE_5_DURDU", {u"Ana Makine 5 Durdu"}},  // 33
    {u"ANA_MAKINE_6_BASLADI", {u"Ana Makine 6 Basladi"}},  // 34
    {u"ANA_MAKINE_6_DURDU", {u"Ana Makine 6 Durdu"}},  // 35
    {u"ANA_MAKINE_7_BASLADI", {u"Ana Makine 7 Basladi"}},  // 36
    {u"ANA_MAKINE_7_DURDU", {u"Ana Makine 7 Durdu"}},  // 37
    {u"ANA_MAKINE_8_BASLADI", {u"Ana Makine 8 Basladi"}},  // 38
    {u"ANA_MAKINE_8_DURDU", {u"Ana Makine 8 Durdu"}},  // 39
    {u"ANI_DURMA", {u"Ani Durma"}},  // 40
    {u"ANI_HIZLANMA", {u"Ani Hizlanma"}},  // 41
    {u"ANI_HIZLANMA_ALARMI", {u"Ani Hizlanma Alarmi"}},  // 42
    {u"ANI_YAKIT_SEVIYE_ARTISI", {u"Ani Yakit Seviye Artisi"}},  // 43
    {u"ANI_YAKIT_SEVIYE_AZALISI", {u"Ani Yakit Seviye Azalisi"}},  // 44
    {u"ANI_YAKIT_SEVIYE_DEGISIMI", {u"Ani Yakit Seviye Degisimi"}},  // 45
    {u"ANI_YAVASLAMA", {u"Ani Yavaslama"}},  // 46
    {u"ANI_YAVASLAMA_ALARMI", {u"Ani Yavaslama Alarmi"}},  // 47
    {u"ANLIK_DEGER", {u"Anlik Deger", u"Current Value"}},  // 48
    {u"ANLIK_KONUM", {u"Anlik Konum"}},  // 49
    {u"ANLIK_KONUM_ISTE", {u"Anlik Konum Iste", u"Get Current Location"}},  // 50
    {u"ANLIK_SIVI_SEVIYESINI_SORGULA", {u"Anlik Sivi Seviyesini Sorgula"}},  // 51
    {u"ANLIK_YAKIT_TUKETIM_HIZI", {u"Anlik Yakit Tuketim Hizi"}},  // 52
    {u"ANLIK_YAKIT_TUKETIMI_LITRE_SAAT", {u"Anlik Yakit Tuketimi Litre Saat"}},  // 53
    {u"ARAC", {u"Arac", u"Vehicle"}},  // 54
    {u"ARAC_ACIL_DURUMDA", {u"Arac Acil Durumda", u"Vehicle is in emergency"}},  // 55
    {u"ARAC_BOS", {u"Arac Bos", u"Vehicle is empty"}},  // 56
    {u"ARAC_CINSI", {u"Arac Cinsi", u"Vehicle Class"}},  // 57
    {u"ARAC_COP_AGIRLIGI", {u"Arac Cop Agirligi"}},  // 58
    {u"ARAC_DINGIL_SECIMI", {u"Arac Dingil Secimi"}},  // 59
    {u"ARAC_DOLU", {u"Arac Dolu", u"Vehicle is full"}},  // 60
    {u"ARAC_DURDURMA_CEVABI", {u"Arac Durdurma Cevabi"}},  // 61
    {u"ARAC_DURDURMA_DURUMU", {u"Arac Durdurma Durumu"}},  // 62
    {u"ARAC_DURDURMA_IPTAL_CEVABI", {u"Arac Durdurma Iptal Cevabi"}},  // 63
    {u"ARAC_DURDURMA_IPTAL_EDILDI", {u"Arac Durdurma Iptal Edildi"}},  // 64
    {u"ARAC_DURDURMA_PROGRAMLANDI", {u"Arac Durdurma Programlandi"}},  // 65
    {u"ARAC_EL_FRENI_CEKILI_HAREKETE_GECTI", {u"Arac El Freni Cekili Harekete Gecti"}},  // 66
    {u"ARAC_FOTO", {u"Arac Foto", u"Vehicle Photo"}},  // 67
    {u"ARAC_GRUPLAMA", {u"Arac Gruplama"}},  // 68
    {u"ARAC_HAREKET_ETTI", {u"Arac Hareket Etti"}},  // 69
    {u"ARAC_IKON_ARKA_PLAN_RENGI", {u"Arac Ikon Arka Plan Rengi"}},  // 70
    {u"ARAC_MARKASI", {u"Arac Markasi", u"Vehicle Brand"}},  // 71
    {u"ARAC_MODELI", {u"Arac Modeli", u"Vehicle Model (Year)"}},  // 72
    {u"ARAC_ROLANTIDE", {u"Arac Rolantide", u"Vehicle is Idling"}},  // 73
    {u"ARAC_SINYAL_VERMEDEN_SAGA_DONDU", {u"Arac Sinyal Vermeden Saga Dondu"}},  // 74
    {u"ARAC_SINYAL_VERMEDEN_SOLA_DONDU", {u"Arac Sinyal Vermeden Sola Dondu"}},  // 75
    {u"ARAC_TAKIP_GECMIS_IZLEME", {u"Arac Takip Gecmis Izleme"}},  // 76
    {u"ARACTAN_ALINAN_SON_KONUM_BILGISI", {u"Aractan Alinan Son Konum Bilgisi"}},  // 77
    {u"ARAC_TEL_NO", {u"Arac Tel No", u"Vehicle Phone Number"}},  // 78
    {u"ARAC_TIPI", {u"Arac Tipi", u"Vehicle Type"}},  // 79
    {u"ARAMA_YAP_call", {u"Arama Yap call"}},  // 80
    {u"ARIZA_GOSTERGE_LAMBASI_ILE_KATEDILEN_MESAFE", {u"Ariza Gosterge Lambasi Ile Katedilen Mesafe"}},  // 81
    {u"ARIZA_GOSTERGE_LAMBASI_ILE_KATEDILEN_YUKSEK_MESAFE_ALARMI", {u"Ariza Gosterge Lambasi Ile Katedilen Yuksek Mesafe Alarmi"}},  // 82
    {u"ARIZA_TESHIS_KODU", {u"Ariza Teshis Kodu"}},  // 83
    {u"ARKA_AKS_SAG_TEKER_FREN_BALATA_KALINLIGI", {u"Arka Aks Sag Teker Fren Balata Kalinligi"}},  // 84
    {u"ARKA_AKS_SOL_TEKER_FREN_BALATA_KALINLIGI", {u"Arka Aks Sol Teker Fren Balata Kalinligi"}},  // 85
    {u"ARKA_KAPAK_DURUMU", {u"Arka Kapak Durumu"}},  // 86
    {u"ASAGI_YASLA", {u"Asagi Yasla", u"Align Bottom"}},  // 87
    {u"ASIRI_YUKSEK_MOTOR_SICAKLIGI", {u"Asiri Yuksek Motor Sicakligi"}},  // 88
    {u"ASIRI_YUKSEK_MOTOR_SICAKLIGI_SONA_ERDI", {u"Asiri Yuksek Motor Sicakligi Sona Erdi"}},  // 89
    {u"AUXVDM_SOKETE_TAKILI_OLMA_DURUMU", {u"Auxvdm Sokete Takili Olma Durumu"}},  // 90
    {u"AUXVDM_SOKETI_SOKULDU", {u"Auxvdm Soketi Sokuldu"}},  // 91
    {u"AUXVDM_SOKETI_TAKILDI", {u"Auxvdm Soketi Takildi"}},  // 92
    {u"BAGAJ_DURUMU", {u"Bagaj Durumu"}},  // 93
    {u"BAGIL_NEM", {u"Bagil Nem"}},  // 94
    {u"BAGIL_NEM_TARIHI", {u"Bagil Nem Tarihi"}},  // 95
    {u"BAGLANTI_SONA_ERDI", {u"Baglanti Sona Erdi", u"Connection ended."}},  // 96
    {u"BAKIMA_KALAN_MESAFE", {u"Bakima Kalan Mesafe"}},  // 97
    {u"BAKIMA_KALAN_SURE", {u"Bakima Kalan Sure"}},  // 98
    {u"BARKOD_DEGERI", {u"Barkod Degeri"}},  // 99
    {u"BASAMAK_AGIRLIK_SENSORU", {u"Basamak Agirlik Sensoru"}},  // 100
    {u"BILGI_ALINAMAYANLAR", {u"Bilgi Alinamayanlar", u"Communication Problem"}},  // 101
    {u"BINA", {u"Bina", u"Building"}},  // 102
    {u"BINA_BOLGE", {u"Bina Bolge", u"Building / Region"}},  // 103
    {u"BINA_BOLGE_ADI", {u"Bina Bolge Adi", u"Building / Region Name"}},  // 104
    {u"BINA_BOLGE_EKLE", {u"Bina Bolge Ekle", u"Add Building / Region"}},  // 105
    {u"BINA_BOLGE_ETIKETI", {u"Bina Bolge Etiketi", u"Building / Region Label"}},  // 106
    {u"BINA_BOLGE_KODU", {u"Bina Bolge Kodu", u"Building / Region Code"}},  // 107
    {u"BINA_BOLGE_LISTESI", {u"Bina Bolge Listesi", u"Building / Region List"}},  // 108
    {u"BINA_CIHAZ_ESLESTIRMELERI", {u"Bina Cihaz Eslestirmeleri"}},  // 109
    {u"BINALAR", {u"Binalar"}},  // 110
    {u"BIR_SANIYE_PERIYOTLU_ZAMANA_GORE_PROGRAMLAMA", {u"Bir Saniye Periyotlu Zamana Gore Programlama"}},  // 111
    {u"BMS_ERROR_FLAG", {u"Bms Error Flag"}},  // 112
    {u"BMS_PACK_CURRENT", {u"Bms Pack Current"}},  // 113
    {u"BMS_PACK_VOLTAGE", {u"Bms Pack Voltage"}},  // 114
    {u"BMS_SOC", {u"Bms Soc"}},  // 115
    {u"BMS_SOH", {u"Bms Soh"}},  // 116
    {u"BMS_SYSTEM_STATE", {u"Bms System State"}},  // 117
    {u"BMS_WARNING_FLAGS", {u"Bms Warning Flags"}},  // 118
    {u"BOLGE", {u"Bolge", u"Region"}},  // 119
    {u"BOLGE_ALARMI_GONDEREN_ARACLAR", {u"Bolge Alarmi Gonderen Araclar"}},  // 120
    {u"BOLGEDEN_CIKILDI", {u"Bolgeden Cikildi"}},  // 121
    {u"BOLGEDEN_CIKIS", {u"Bolgeden Cikis"}},  // 122
    {u"BOLGE_DISINDA_DAMPER_KALKTI", {u"Bolge Disinda Damper Kalkti"}},  // 123
    {u"BOLGE_DISINDA_KAPI_ACILDI", {u"Bolge Disinda Kapi Acildi"}},  // 124
    {u"BOLGE_DISINDA_OLAN_ARACLAR", {u"Bolge Disinda Olan Araclar"}},  // 125
    {u"BOLGE_ICI_HIZ_ALARMI", {u"Bolge Ici Hiz Alarmi"}},  // 126
    {u"BOLGE_ICI_HIZ_ALARMI_SONA_ERDI", {u"Bolge Ici Hiz Alarmi Sona Erdi"}},  // 127
    {u"BOLGE_ICINDE_DAMPER_KALKMADI", {u"Bolge Icinde Damper Kalkmadi"}},  // 128
    {u"BOLGE_ICINDE_KAPI_ACILMADI", {u"Bolge Icinde Kapi Acilmadi"}},  // 129
    {u"BOLGE_ICINDE_OLAN_ARACLAR", {u"Bolge Icinde Olan Araclar"}},  // 130
    {u"BOLGE_NO", {u"Bolge No"}},  // 131
    {u"BOLGE_YARICAPI", {u"Bolge Yaricapi", u"Region Radius"}},  // 132
    {u"BOLGEYE_GIRILDI", {u"Bolgeye Girildi"}},  // 133
    {u"BOLGEYE_GIRIS", {u"Bolgeye Giris"}},  // 134
    {u"BOM_ACILDI", {u"Bom Acildi"}},  // 135
    {u"BOM_KAPANDI", {u"Bom Kapandi"}},  // 136
    {u"BOSALTILMA_SAYISI", {u"Bosaltilma Sayisi"}},  // 137
    {u"BOYLAM", {u"Boylam", u"Longitude"}},  // 138
    {u"BUGUN", {u"Bugun", u"Today"}},  // 139
    {u"BUTON_1", {u"Buton 1"}},  // 140
    {u"BUTON_2", {u"Buton 2"}},  // 141
    {u"BUTON_3", {u"Buton 3"}},  // 142
    {u"BUTON_4", {u"Buton 4"}},  // 143
    {u"CALISMA_BASLADI", {u"Calisma Basladi"}},  // 144
    {u"CALISMA_BASLANGICI", {u"Calisma Baslangici"}},  // 145
    {u"CALISMA_BITTI", {u"Calisma Bitti"}},  // 146
    {u"CALISMA_BOLGESI_DISINDA_OLANLAR", {u"Calisma Bolgesi Disinda Olanlar"}},  // 147
    {u"CALISMA_BOLGESI_ICINDE_OLANLAR", {u"Calisma Bolgesi Icinde Olanlar"}},  // 148
    {u"CALISMA_SONU", {u"Calisma Sonu"}},  // 149
    {u"CANBUS", {u"Canbus", u"CAN Bus"}},  // 150
    {u"CANBUS_ANI_YAKIT_SEVIYE_ARTISI_LITRE", {u"Canbus Ani Yakit Seviye Artisi Litre"}},  // 151
    {u"CANBUS_ANI_YAKIT_SEVIYE_ARTISI_YUZDE", {u"Canbus Ani Yakit Seviye Artisi Yuzde"}},  // 152
    {u"CANBUS_ANI_YAKIT_SEVIYE_AZALISI_LITRE", {u"Canbus Ani Yakit Seviye Azalisi Litre"}},  // 153
    {u"CANBUS_ANI_YAKIT_SEVIYE_AZALISI_YUZDE", {u"Canbus Ani Yakit Seviye Azalisi Yuzde"}},  // 154
    {u"CAN_BUS_DEGERLERI", {u"Can Bus Degerleri", u"CAN Bus Values"}},  // 155
    {u"CARPISMA_RISKI_ALARMI", {u"Carpisma Riski Alarmi"}},  // 156
    {u"CARPISMA_UYARISI", {u"Carpisma Uyarisi"}},  // 157
    {u"CEKILEN_ARACLAR", {u"Cekilen Araclar", u"Vehicles Being Towed"}},  // 158
    {u"CEKILME", {u"Cekilme"}},  // 159
    {u"CEKILME_ALARMI", {u"Cekilme Alarmi", u"Vehicle Being Towed Alarm"}},  // 160
    {u"CEKILME_SONA_ERDI", {u"Cekilme Sona Erdi", u"Towing ended"}},  // 161
    {u"CIG_NOKTASI", {u"Cig Noktasi", u"Dew Point"}},  // 162
    {u"CIHAZ", {u"Cihaz", u"Device"}},  // 163
    {u"CIHAZ_ACIL_DURUMDA", {u"Cihaz Acil Durumda"}},  // 164
    {u"CIHAZ_ADI", {u"Cihaz Adi"}},  // 165
    {u"CIHAZA_ELEKTRIK_GELDI", {u"Cihaza Elektrik Geldi"}},  // 166
    {u"CIHAZA_ELEKTRIK_GELDI_VE_CALISMAYA_BASLADI", {u"Cihaza Elektrik Geldi Ve Calismaya Basladi"}},  // 167
    {u"CIHAZ_AKUYLE_CALISMAYA_BASLADI", {u"Cihaz Akuyle Calismaya Basladi"}},  // 168
    {u"CIHAZ_BESLEME_GERILIMI", {u"Cihaz Besleme Gerilimi"}},  // 169
    {u"CIHAZ_CALISMA_SURESI_Cihaz_Calisma_Suresi", {u"Cihaz Calisma Suresi Cihaz Calisma Suresi"}},  // 170
    {u"CIHAZ_CALISMIYOR", {u"Cihaz Calismiyor"}},  // 171
    {u"CIHAZDAN_ALINAN_SON_KONUM_BILGISI", {u"Cihazdan Alinan Son Konum Bilgisi"}},  // 172
    {u"CIHAZDAN_KONUM_BILGISI_ALINAMIYOR", {u"Cihazdan Konum Bilgisi Alinamiyor"}},  // 173
    {u"CIHAZDAN_KONUM_BILGISI_ALINMAYA_BASLANDI", {u"Cihazdan Konum Bilgisi Alinmaya Baslandi"}},  // 174
    {u"CIHAZ_DURUMU", {u"Cihaz Durumu", u"Device Status"}},  // 175
    {u"CIHAZ_EKLE", {u"Cihaz Ekle"}},  // 176
    {u"CIHAZ_GUC_SEVIYESI", {u"Cihaz Guc Seviyesi"}},  // 177
    {u"CIHAZ_IC_SICAKLIGI", {u"Cihaz Ic Sicakligi"}},  // 178
    {u"CIHAZI_KAPAT", {u"Cihazi Kapat"}},  // 179
    {u"CIHAZI_STOGA_AKTAR", {u"Cihazi Stoga Aktar", u"Move Device to Stock"}},  // 180
    {u"CIHAZI_STOKTAN_CIKAR", {u"Cihazi Stoktan Cikar", u"Remove Device from Stock"}},  // 181
    {u"CIHAZ_KAPAGI_ACILDI", {u"Cihaz Kapagi Acildi"}},  // 182
    {u"CIHAZ_KAPAGI_KAPATILDI", {u"Cihaz Kapagi Kapatildi"}},  // 183
    {u"CIHAZ_KAPANDI", {u"Cihaz Kapandi"}},  // 184
    {u"CIHAZ_KAPATMA_BUTONUNA_BASILDI", {u"Cihaz Kapatma Butonuna Basildi"}},  // 185
    {u"CIHAZLA_ILETISIM_KURULAMIYOR", {u"Cihazla Iletisim Kurulamiyor"}},  // 186
    {u"CIHAZLA_ILETISIM_KURULMAYA_BASLANDI", {u"Cihazla Iletisim Kurulmaya Baslandi"}},  // 187
    {u"CIHAZ_NO", {u"Cihaz No", u"Device No"}},  // 188
    {u"CIHAZ_PILLE_CALISMAYA_BASLADI", {u"Cihaz Pille Calismaya Basladi"}},  // 189
    {u"CIHAZ_SISTEM_HATASI", {u"Cihaz Sistem Hatasi"}},  // 190
    {u"CIHAZ_SMS_ARACILIGIYLA_HABERLESIYOR", {u"Cihaz Sms Araciligiyla Haberlesiyor", u"Device is communicating via SMS"}},  // 191
    {u"CIHAZ_SOKULDU", {u"Cihaz Sokuldu"}},  // 192
    {u"CIHAZ_TAKILDI", {u"Cihaz Takildi"}},  // 193
    {u"CIHAZ_UYANDI", {u"Cihaz Uyandi"}},  // 194
    {u"CIHAZ_UYDU_ARACILIGIYLA_HABERLESIYOR", {u"Cihaz Uydu Araciligiyla Haberlesiyor", u"Device is communicating via satellite"}},  // 195
    {u"CIHAZ_UYUDU", {u"Cihaz Uyudu", u"Device is sleeping."}},  // 196
    {u"CIZGI", {u"Cizgi", u"Line"}},  // 197
    {u"COKGEN_BOLGE", {u"Cokgen Bolge", u"Polygonal Region"}},  // 198
    {u"COOLING_LOOP_TEMPERATURE", {u"Cooling Loop Temperature"}},  // 199
    {u"dak_dakika", {u"dak dakika", u"min"}},  // 200
    {u"DAKIKA_dakika", {u"Dakika dakika"}},  // 201
    {u"DAMPER_INDI", {u"Damper Indi"}},  // 202
    {u"DAMPER_KALKTI", {u"Damper Kalkti"}},  // 203
    {u"DC_DC_HW_FAULT_FLAG", {u"Dc Dc Hw Fault Flag"}},  // 204
    {u"DC_DC_OPERATING_MODE", {u"Dc Dc Operating Mode"}},  // 205
    {u"DEBRIYAJ_PEDALI_DURUMU", {u"Debriyaj Pedali Durumu"}},  // 206
    {u"DEGER", {u"Deger", u"Value"}},  // 207
    {u"DEGISTIR", {u"Degistir"}},  // 208
    {u"DEMIR_SURESI_ALARMI", {u"Demir Suresi Alarmi"}},  // 209
    {u"DEPO_KAPAGI_ACILDI", {u"Depo Kapagi Acildi"}},  // 210
    {u"DEPO_KAPAGI_KAPANDI", {u"Depo Kapagi Kapandi"}},  // 211
    {u"DETAYLI_LISTE", {u"Detayli Liste", u"Detailed List"}},  // 212
    {u"DETAY_PENCERESI", {u"Detay Penceresi"}},  // 213
    {u"DEVIR_DAKIKA", {u"Devir Dakika", u"rpm"}},  // 214
    {u"DEVRILME_SPIN_ATMA", {u"Devrilme Spin Atma"}},  // 215
    {u"DIGER_BOLMELERI_KAPAT", {u"Diger Bolmeleri Kapat"}},  // 216
    {u"DIREKSIYON_ACISI", {u"Direksiyon Acisi"}},  // 217
    {u"DIREKSIYON_SISTEMI_UYARI_LAMBASI", {u"Direksiyon Sistemi Uyari Lambasi"}},  // 218
    {u"DIS_HAVA_SICAKLIGI", {u"Dis Hava Sicakligi"}},  // 219
    {u"DOGU", {u"Dogu", u"East"}},  // 220
    {u"DOLAP_MOTOR_ARIZASI", {u"Dolap Motor Arizasi"}},  // 221
    {u"DOLAP_MOTOR_ARIZASI_SONA_ERDI", {u"Dolap Motor Arizasi Sona Erdi"}},  // 222
    {u"DORSE", {u"Dorse", u"Trailer"}},  // 223
    {u"DORSE_AYRILDI", {u"Dorse Ayrildi"}},  // 224
    {u"DORSE_TAKILDI", {u"Dorse Takildi"}},  // 225
    {u"DORSE_TAKILI", {u"Dorse Takili"}},  // 226
    {u"DORSE_TAKILI_DEGIL", {u"Dorse Takili Degil"}},  // 227
    {u"DORTLU_FLASOR_DURUMU", {u"Dortlu Flasor Durumu"}},  // 228
    {u"DUN_VE_BUGUN", {u"Dun Ve Bugun", u"Yesterday And Today"}},  // 229
    {u"DURAKLAMA_ALARMI", {u"Duraklama Alarmi"}},  // 230
    {u"DURAKLAMA_ALARMI_SONA_ERDI", {u"Duraklama Alarmi Sona Erdi"}},  // 231
    {u"DURAKLAMA_SURESI", {u"Duraklama Suresi", u"Pause Duration"}},  // 232
    {u"DURAN_ARACLAR", {u"Duran Araclar", u"Stopping Vehicles"}},  // 233
    {u"DURAN_CIHAZLAR", {u"Duran Cihazlar"}},  // 234
    {u"DURAN_KONUMLARI_FILTRELE", {u"Duran Konumlari Filtrele", u"Filter Stopping Locations"}},  // 235
    {u"DUSME", {u"Dusme"}},  // 236
    {u"DUSUK_AKU_VOLTAJI", {u"Dusuk Aku Voltaji"}},  // 237
    {u"DUSUK_AKU_VOLTAJI_SONA_ERDI", {u"Dusuk Aku Voltaji Sona Erdi"}},  // 238
    {u"DUSUK_LASTIK_BASINCI", {u"Dusuk Lastik Basinci", u"Low Tire Pressure"}},  // 239
    {u"DUSUK_SICAKLIK_ALARMI", {u"Dusuk Sicaklik Alarmi"}},  // 240
    {u"DUSUK_YAKIT_SEVIYESI", {u"Dusuk Yakit Seviyesi"}},  // 241
    {u"DVR_ACC_ALARM", {u"Dvr Acc Alarm"}},  // 242
    {u"DVR_COVER_ALARM", {u"Dvr Cover Alarm"}},  // 243
    {u"DVR_EMERGENCY_ALARM", {u"Dvr Emergency Alarm"}},  // 244
    {u"DVR_HIGH_SPEED_ALARM", {u"Dvr High Speed Alarm"}},  // 245
    {u"DVR_LOW_SPEED_ALARM", {u"Dvr Low Speed Alarm"}},  // 246
    {u"DVR_LOW_VOLTAGE_ALARM", {u"Dvr Low Voltage Alarm"}},  // 247
    {u"DVR_MOTION_DETECT_ALARM", {u"Dvr Motion Detect Alarm"}},  // 248
    {u"DVR_STORAGE_EXCEPTION_ALARM", {u"Dvr Storage Exception Alarm"}},  // 249
    {u"DVR_USER_DEFINED_ALARM", {u"Dvr User Defined Alarm"}},  // 250
    {u"DVR_VIDEO_LOSS_ALARM", {u"Dvr Video Loss Alarm"}},  // 251
    {u"EAC_RPM", {u"Eac Rpm"}},  // 252
    {u"ECO_MODU_DURUMU", {u"Eco Modu Durumu"}},  // 253
    {u"EKIP", {u"Ekip", u"Crew"}},  // 254
    {u"EKRANI_KAYDET", {u"Ekrani Kaydet", u"Save Screen"}},  // 255
    {u"ELEKTRONIK_FREN_DESTEGI_UYARI_LAMBASI", {u"Elektronik Fren Destegi Uyari Lambasi"}},  // 256
    {u"EL_FRENI", {u"El Freni"}},  // 257
    {u"EL_FRENI_CEKILI", {u"El Freni Cekili"}},  // 258
    {u"EL_FRENI_CEKILI_ARAC_HAREKET_DURUMU_SONA_ERDI", {u"El Freni Cekili Arac Hareket Durumu Sona Erdi"}},  // 259
    {u"EL_FRENI_CEKILI_ARAC_HAREKET_ETTI", {u"El Freni Cekili Arac Hareket Etti"}},  // 260
    {u"EL_FRENI_CEKILI_DEGIL", {u"El Freni Cekili Degil"}},  // 261
    {u"EL_FRENI_CEKILI_HAREKET_SONA_ERDI", {u"El Freni Cekili Hareket Sona Erdi"}},  // 262
    {u"EMNIYET_KEMERI_UYARI_LAMBASI", {u"Emniyet Kemeri Uyari Lambasi"}},  // 263
    {u"E_MUHUR_ACILDI", {u"E Muhur Acildi"}},  // 264
    {u"E_MUHUR_KILITLENDI", {u"E Muhur Kilitlendi"}},  // 265
    {u"EN_HIZLI_YOLU_CIZ", {u"En Hizli Yolu Ciz", u"Find the Fastest Route"}},  // 266
    {u"EN_KISA_YOLU_CIZ", {u"En Kisa Yolu Ciz", u"Find the Shorthest Route"}},  // 267
    {u"ENLEM", {u"Enlem", u"Latitude"}},  // 268
    {u"EPOSTA_ADRESI_HATALI_FORMATTA_GIRILDI", {u"Eposta Adresi Hatali Formatta Girildi"}},  // 269
    {u"E_POSTA_GONDER", {u"E Posta Gonder"}},  // 270
    {u"ESCAPE_BUTONU_DURUMU", {u"Escape Butonu Durumu"}},  // 271
    {u"ESP_SISTEMI_UYARI_LAMBASI", {u"Esp Sistemi Uyari Lambasi"}},  // 272
    {u"ETIKET", {u"Etiket", u"Label"}},  // 273
    {u"FEET_FT", {u"Feet Ft", u"ft"}},  // 274
    {u"FILTRE_KIRLILIGI", {u"Filtre Kirliligi"}},  // 275
    {u"FILTRELI_LISTE", {u"Filtreli Liste"}},  // 276
    {u"FIRMALAR", {u"Firmalar"}},  // 277
    {u"FIRMALAR_MARKALAR", {u"Firmalar Markalar"}},  // 278
    {u"FORKLIFT_AKU_VOLTAJI", {u"Forklift Aku Voltaji"}},  // 279
    {u"FREN_HAVA_DEPOSU_1_BASINCI", {u"Fren Hava Deposu 1 Basinci"}},  // 280
    {u"FREN_HAVA_DEPOSU_2_BASINCI", {u"Fren Hava Deposu 2 Basinci"}},  // 281
    {u"FREN_PEDALI_DURUMU", {u"Fren Pedali Durumu"}},  // 282
    {u"FREN_PEDALI_POZISYONU", {u"Fren Pedali Pozisyonu"}},  // 283
    {u"GAZ_KELEBEGI_KONTROL_MODUL_UYARI_LAMBASI", {u"Gaz Kelebegi Kontrol Modul Uyari Lambasi"}},  // 284
    {u"GAZ_PEDALI_KICK_DOWN_SWITCH_DURUMU", {u"Gaz Pedali Kick Down Switch Durumu"}},  // 285
    {u"GAZ_PEDALI_POZISYONU", {u"Gaz Pedali Pozisyonu"}},  // 286
    {u"GECMIS_IZLEME", {u"Gecmis Izleme", u"Route History"}},  // 287
    {u"GENEL_OZET_RAPORLAR", {u"Genel Ozet Raporlar"}},  // 288
    {u"GERCEK_YUZDE_TORK", {u"Gercek Yuzde Tork"}},  // 289
    {u"GERI_AL", {u"Geri Al", u"Undo"}},  // 290
    {u"GIRILEN_EPOSTA_ADRESI_BASKA_BIR_KULLANICIYA_KAYITLI", {u"Girilen Eposta Adresi Baska Bir Kullaniciya Kayitli"}},  // 291
    {u"GIRIS_BILGILERINIZ_ASAGIDADIR", {u"Giris Bilgileriniz Asagidadir"}},  // 292
    {u"GNSS_BAGLANDI", {u"Gnss Baglandi"}},  // 293
    {u"GNSS_BAGLANTISI_KESILDI", {u"Gnss Baglantisi Kesildi"}},  // 294
    {u"GOOGLE_ARAZI", {u"Google Arazi", u"Google Physical"}},  // 295
    {u"GOOGLE_ARAZI_KARMA", {u"Google Arazi Karma"}},  // 296
    {u"GOOGLE_HARITA", {u"Google Harita", u"Google Map"}},  // 297
    {u"GOOGLE_UYDU", {u"Google Uydu", u"Google Satellite"}},  // 298
    {u"GOOGLE_UYDU_KARMA", {u"Google Uydu Karma", u"Google Satellite Hybrid"}},  // 299
    {u"GOREV_BASLADI", {u"Gorev Basladi"}},  // 300
    {u"Gorev_Baslangic", {u"Gorev Baslangic"}},  // 301
    {u"GOREV_ONAYLANDI", {u"Gorev Onaylandi"}},  // 302
    {u"GOREV_SONA_ERDI", {u"Gorev Sona Erdi"}},  // 303
    {u"GORULEN_GPS_UYDU_SAYISI", {u"Gorulen Gps Uydu Sayisi", u"Number Of GPS Satellites"}},  // 304
    {u"GORUNUM", {u"Gorunum", u"View"}},  // 305
    {u"GOSTER", {u"Goster", u"Show"}},  // 306
    {u"GOSTERIM_SEKLI", {u"Gosterim Sekli", u"View Mode"}},  // 307
    {u"GPRS_BAGLANTISI_KURULDU", {u"Gprs Baglantisi Kuruldu"}},  // 308
    {u"GPS", {u"Gps", u"GPS"}},  // 309
    {u"GPS_KAPSAMINA_GIRILDI", {u"Gps Kapsamina Girildi"}},  // 310
    {u"GPS_KAPSAMINDAN_CIKILDI", {u"Gps Kapsamindan Cikildi"}},  // 311
    {u"GPS_MESAFE_SAYACI_DEGISTIRILDI", {u"Gps Mesafe Sayaci Degistirildi"}},  // 312
    {u"GPS_SINYAL_ARIZASI", {u"Gps Sinyal Arizasi"}},  // 313
    {u"GPS_SINYAL_ARIZASI_SONA_ERDI", {u"Gps Sinyal Arizasi Sona Erdi"}},  // 314
    {u"GPS_SINYALI_ALAMAYAN_ARACLAR", {u"Gps Sinyali Alamayan Araclar", u"Vehicles That Cannot Receive GPS Signal"}},  // 315
    {u"GPS_SINYALI_ALAMAYANLAR", {u"Gps Sinyali Alamayanlar"}},  // 316
    {u"GPS_SINYALI_ALINAMIYOR", {u"Gps Sinyali Alinamiyor", u"No GPS Signal"}},  // 317
    {u"GRUP", {u"Grup", u"Group"}},  // 318
    {u"GSM_TELEFON_NO", {u"Gsm Telefon No", u"Cell Phone Number"}},  // 319
    {u"GUN__gun", {u"gun", u"day(s)"}},  // 320
    {u"GUN_Gun", {u"Gun Gun"}},  // 321
    {u"GUN_ICI", {u"Gun Ici", u"Within The Day"}},  // 322
    {u"GUNLUK_MESAFE", {u"Gunluk Mesafe", u"Daily Distance"}},  // 323
    {u"HACIM", {u"Hacim"}},  // 324
    {u"HARARET", {u"Hararet"}},  // 325
    {u"HAREKET_ALARMI", {u"Hareket Alarmi"}},  // 326
    {u"HAREKET_BASLADI", {u"Hareket Basladi"}},  // 327
    {u"HAREKET_HALINDEYKEN_BAGLANTI_KESILDI", {u"Hareket Halindeyken Baglanti Kesildi"}},  // 328
    {u"HAREKETLI_ARACLAR", {u"Hareketli Araclar", u"Moving Vehicles"}},  // 329
    {u"HAREKETLI_BOLGE", {u"Hareketli Bolge"}},  // 330
    {u"HAREKETLI_BOLGEDEN_CIKIS", {u"Hareketli Bolgeden Cikis"}},  // 331
    {u"HAREKETLI_BOLGEYE_GIRIS", {u"Hareketli Bolgeye Giris"}},  // 332
    {u"HAREKETLI_CIHAZLAR", {u"Hareketli Cihazlar"}},  // 333
    {u"HAREKET_SONA_ERDI", {u"Hareket Sona Erdi"}},  // 334
    {u"HAREKET_SURESI", {u"Hareket Suresi"}},  // 335
    {u"HARITA", {u"Harita", u"Map"}},  // 336
    {u"HARITADA_ARAC_GRUPLAMA", {u"Haritada Arac Gruplama", u"Vehicle Clustering"}},  // 337
    {u"HARITADA_GOSTER", {u"Haritada Goster", u"Show on Map"}},  // 338
    {u"HARITADAKI_ARACLAR", {u"Haritadaki Araclar", u"Vehicles On Map"}},  // 339
    {u"HARITADAKI_CIHAZLAR", {u"Haritadaki Cihazlar"}},  // 340
    {u"HARITA_GORUNUMUNU_ESITLE", {u"Harita Gorunumunu Esitle"}},  // 341
    {u"HARITA_HIZ_ALARMI", {u"Harita Hiz Alarmi"}},  // 342
    {u"HARITA_HIZ_ALARMI_SONA_ERDI", {u"Harita Hiz Alarmi Sona Erdi"}},  // 343
    {u"HARITA_HIZ_LIMITI", {u"Harita Hiz Limiti", u"Map Speed Limit"}},  // 344
    {u"HARITA_KONTROL_CUBUGU", {u"Harita Kontrol Cubugu", u"Map Control Bar"}},  // 345
    {u"HATA_DURUMU", {u"Hata Durumu"}},  // 346
    {u"HATA_KODU", {u"Hata Kodu"}},  // 347
    {u"HATALI_KART", {u"Hatali Kart", u"Faulty card"}},  // 348
    {u"HATALI_KART_HATA_NO_2", {u"Hatali Kart Hata No 2", u"Faulty card (Error 2)"}},  // 349
    {u"HATALI_SICAKLIK_DEGERI", {u"Hatali Sicaklik Degeri"}},  // 350
    {u"HATALI_SICAKLIK_SENSOR_1", {u"Hatali Sicaklik Sensor 1"}},  // 351
    {u"HATALI_SICAKLIK_SENSOR_2", {u"Hatali Sicaklik Sensor 2"}},  // 352
    {u"HATALI_SICAKLIK_SENSOR_3", {u"Hatali Sicaklik Sensor 3"}},  // 353
    {u"HATALI_SICAKLIK_SENSOR_4", {u"Hatali Sicaklik Sensor 4"}},  // 354
    {u"HATALI_SURUCU_SIFRESI", {u"Hatali Surucu Sifresi"}},  // 355
    {u"HEATING_LOOP_TEMPERATURE", {u"Heating Loop Temperature"}},  // 356
    {u"HIDROLIK_SISTEM_BASINCI", {u"Hidrolik Sistem Basinci"}},  // 357
    {u"HIZ", {u"Hiz", u"Speed"}},  // 358
    {u"HIZ_ALARMI", {u"Hiz Alarmi", u"Speed Alarm"}},  // 359
    {u"HIZ_ALARMI_SONA_ERDI", {u"Hiz Alarmi Sona Erdi"}},  // 360
    {u"HIZ_ASIM_IHLAL_SEVIYESI", {u"Hiz Asim Ihlal Seviyesi"}},  // 361
    {u"HIZ_BIRIMI", {u"Hiz Birimi"}},  // 362
    {u"HIZLI_LASTIK_BASINC_DUSUSU", {u"Hizli Lastik Basinc Dususu", u"Rapid Tire Leak"}},  // 363
    {u"HUCRE_BOLGE_BILGISI", {u"Hucre Bolge Bilgisi", u"Cell Location Info"}},  // 364
    {u"IKINCI_BOLGE_ICI_HIZ_ALARMI", {u"Ikinci Bolge Ici Hiz Alarmi"}},  // 365
    {u"IKINCI_BOLGE_ICI_HIZ_ALARMI_SONA_ERDI", {u"Ikinci Bolge Ici Hiz Alarmi Sona Erdi"}},  // 366
    {u"IKINCI_DEPO_KAPAGI_ACILDI", {u"Ikinci Depo Kapagi Acildi"}},  // 367
    {u"IKINCI_DEPO_KAPAGI_KAPANDI", {u"Ikinci Depo Kapagi Kapandi"}},  // 368
    {u"IKINCI_HIZ_ALARMI", {u"Ikinci Hiz Alarmi"}},  // 369
    {u"IKINCI_HIZ_ALARMI_SONA_ERDI", {u"Ikinci Hiz Alarmi Sona Erdi"}},  // 370
    {u"IKINCI_OTOYOL_HIZ_ALARMI", {u"Ikinci Otoyol Hiz Alarmi"}},  // 371
    {u"IKINCI_OTOYOL_HIZ_ALARMI_SONA_ERDI", {u"Ikinci Otoyol Hiz Alarmi Sona Erdi"}},  // 372
    {u"IKINCI_ROTA_HIZ_ALARMI", {u"Ikinci Rota Hiz Alarmi"}},  // 373
    {u"IKINCI_ROTA_HIZ_ALARMI_SONA_ERDI", {u"Ikinci Rota Hiz Alarmi Sona Erdi"}},  // 374
    {u"IKINCI_SEHIR_DISI_HIZ_ALARMI", {u"Ikinci Sehir Disi Hiz Alarmi"}},  // 375
    {u"IKINCI_SEHIR_DISI_HIZ_ALARMI_SONA_ERDI", {u"Ikinci Sehir Disi Hiz Alarmi Sona Erdi"}},  // 376
    {u"IKINCI_SEHIR_ICI_HIZ_ALARMI", {u"Ikinci Sehir Ici Hiz Alarmi"}},  // 377
    {u"IKINCI_SEHIR_ICI_HIZ_ALARMI_SONA_ERDI", {u"Ikinci Sehir Ici Hiz Alarmi Sona Erdi"}},  // 378
    {u"IKINCI_YAKIT_DEPOSU_ALT_TAPA_KAPAGI_ACILDI", {u"Ikinci Yakit Deposu Alt Tapa Kapagi Acildi"}},  // 379
    {u"IKINCI_YAKIT_DEPOSU_ALT_TAPA_KAPAGI_KAPANDI", {u"Ikinci Yakit Deposu Alt Tapa Kapagi Kapandi"}},  // 380
    {u"IKINCI_YAKIT_DEPOSU_SAMANDIRA_KAPAGI_ACILDI", {u"Ikinci Yakit Deposu Samandira Kapagi Acildi"}},  // 381
    {u"IKINCI_YAKIT_DEPOSU_SAMANDIRA_KAPAGI_KAPANDI", {u"Ikinci Yakit Deposu Samandira Kapagi Kapandi"}},  // 382
    {u"IKON", {u"Ikon", u"Icon"}},  // 383
    {u"IKON_GRUBU", {u"Ikon Grubu", u"Icon Group"}},  // 384
    {u"IKONLAR", {u"Ikonlar"}},  // 385
    {u"ILCE", {u"Ilce", u"Town"}},  // 386
    {u"ILETISIM_ARIZA", {u"Iletisim Ariza"}},  // 387
    {u"ILETISIM_ARIZA_SONA_ERDI", {u"Iletisim Ariza Sona Erdi"}},  // 388
    {u"ILK_EKRAN", {u"Ilk Ekran"}},  // 389
    {u"ILK_HAREKET_ZAMANI", {u"Ilk Hareket Zamani"}},  // 390
    {u"ILK_KONTAK_ACILDI_ALARMI", {u"Ilk Kontak Acildi Alarmi"}},  // 391
    {u"IntakeAirTemperature", {u"IntakeAirTemperature"}},  // 392
    {u"IntakeManifoldAbsolutePressure1", {u"IntakeManifoldAbsolutePressure1"}},  // 393
    {u"INVERTER_CURRENT", {u"Inverter Current"}},  // 394
    {u"INVERTER_DELTA_TEMPERATURE", {u"Inverter Delta Temperature"}},  // 395
    {u"INVERTER_STATE", {u"Inverter State"}},  // 396
    {u"INVERTER_TEMPERATURE", {u"Inverter Temperature"}},  // 397
    {u"INVERTER_VOLTAGE", {u"Inverter Voltage"}},  // 398
    {u"IS_KULLANIMINDA", {u"Is Kullaniminda"}},  // 399
    {u"IZ_GOSTER", {u"Iz Goster", u"Show Trace"}},  // 400
    {u"KABLO_BAGLANTI_HATASI", {u"Kablo Baglanti Hatasi", u"Cable Connection Error"}},  // 401
    {u"KALIBRE_EDILMEMIS_YUK_AGIRLIGI", {u"Kalibre Edilmemis Yuk Agirligi"}},  // 402
    {u"KAMERA_GORUNTUSUNU_AC", {u"Kamera Goruntusunu Ac", u"Open Camera View"}},  // 403
    {u"KAPI_ACIK_KALDI", {u"Kapi Acik Kaldi"}},  // 404
    {u"KAPI_ACIK_KALDI_SENSOR_1", {u"Kapi Acik Kaldi Sensor 1"}},  // 405
    {u"KAPI_ACIK_KALDI_SENSOR_2", {u"Kapi Acik Kaldi Sensor 2"}},  // 406
    {u"KAPI_ACIK_KALDI_SENSOR_3", {u"Kapi Acik Kaldi Sensor 3"}},  // 407
    {u"KAPI_ACIK_KALDI_SENSOR_4", {u"Kapi Acik Kaldi Sensor 4"}},  // 408
    {u"KAPI_ACIK_KALDI_SENSOR_5", {u"Kapi Acik Kaldi Sensor 5"}},  // 409
    {u"KAPI_ACIK_KALDI_SENSOR_6", {u"Kapi Acik Kaldi Sensor 6"}},  // 410
    {u"KAPI_ACILDI", {u"Kapi Acildi", u"Door Opened"}},  // 411
    {u"KAPI_ACILDI_SENSOR_1", {u"Kapi Acildi Sensor 1"}},  // 412
    {u"KAPI_ACILDI_SENSOR_2", {u"Kapi Acildi Sensor 2"}},  // 413
    {u"KAPI_ACILDI_SENSOR_3", {u"Kapi Acildi Sensor 3"}},  // 414
    {u"KAPI_ACILDI_SENSOR_4", {u"Kapi Acildi Sensor 4"}},  // 415
    {u"KAPI_ACILDI_SENSOR_5", {u"Kapi Acildi Sensor 5"}},  // 416
    {u"KAPI_ACILDI_SENSOR_6", {u"Kapi Acildi Sensor 6"}},  // 417
    {u"KAPI_KAPANDI", {u"Kapi Kapandi", u"Door Closed"}},  // 418
    {u"KAPI_KAPANDI_SENSOR_1", {u"Kapi Kapandi Sensor 1"}},  // 419
    {u"KAPI_KAPANDI_SENSOR_2", {u"Kapi Kapandi Sensor 2"}},  // 420
    {u"KAPI_KAPANDI_SENSOR_3", {u"Kapi Kapandi Sensor 3"}},  // 421
    {u"KAPI_KAPANDI_SENSOR_4", {u"Kapi Kapandi Sensor 4"}},  // 422
    {u"KAPI_KAPANDI_SENSOR_5", {u"Kapi Kapandi Sensor 5"}},  // 423
    {u"KAPI_KAPANDI_SENSOR_6", {u"Kapi Kapandi Sensor 6"}},  // 424
    {u"KAPI_SENSOR_1", {u"Kapi Sensor 1", u"Door (Sensor 1)"}},  // 425
    {u"KAPI_SENSOR_2", {u"Kapi Sensor 2", u"Door (Sensor 2)"}},  // 426
    {u"KAPI_SENSOR_3", {u"Kapi Sensor 3", u"Door (Sensor 3)"}},  // 427
    {u"KAPI_SENSOR_4", {u"Kapi Sensor 4", u"Door (Sensor 4)"}},  // 428
    {u"KAPI_TARIHI_SENSOR_1", {u"Kapi Tarihi Sensor 1", u"Door Date (Sensor 1)"}},  // 429
    {u"KAPI_TARIHI_SENSOR_2", {u"Kapi Tarihi Sensor 2", u"Door Date (Sensor 2)"}},  // 430
    {u"KAPI_TARIHI_SENSOR_3", {u"Kapi Tarihi Sensor 3", u"Door Date (Sensor 3)"}},  // 431
    {u"KAPI_TARIHI_SENSOR_4", {u"Kapi Tarihi Sensor 4", u"Door Date (Sensor 4)"}},  // 432
    {u"KAPUT_DURUMU", {u"Kaput Durumu"}},  // 433
    {u"KARGO_AGIRLIGI", {u"Kargo Agirligi"}},  // 434
    {u"KART_KULLANIM_SURESI", {u"Kart Kullanim Suresi"}},  // 435
    {u"KATEGORI", {u"Kategori", u"Catagory"}},  // 436
    {u"KAYDEDEN", {u"Kaydeden", u"Saved By"}},  // 437
    {u"KAYDET", {u"Kaydet", u"Save"}},  // 438
    {u"KAYIT", {u"Kayit", u"item(s)"}},  // 439
    {u"KAYIT_TARIHI", {u"Kayit Tarihi"}},  // 440
    {u"Kaynak", {u"Kaynak", u"Source"}},  // 441
    {u"KAZA", {u"Kaza"}},  // 442
    {u"KAZA_KUVVET_YONU", {u"Kaza Kuvvet Yonu"}},  // 443
    {u"KELEPCE_ACILDI", {u"Kelepce Acildi"}},  // 444
    {u"KELEPCE_KAPATILDI", {u"Kelepce Kapatildi"}},  // 445
    {u"KELEPCE_KAPSAMA_ALANI_DISINDA", {u"Kelepce Kapsama Alani Disinda"}},  // 446
    {u"KELEPCE_KAPSAMA_ALANINDA", {u"Kelepce Kapsama Alaninda"}},  // 447
    {u"KINEMATIC", {u"Kinematic", u"Kinematic"}},  // 448
    {u"KISA_FAR_DURUMU", {u"Kisa Far Durumu"}},  // 449
    {u"KISISEL_KULLANIM_BASLADI", {u"Kisisel Kullanim Basladi"}},  // 450
    {u"KISISEL_KULLANIM_SONA_ERDI", {u"Kisisel Kullanim Sona Erdi"}},  // 451
    {u"KLIMA_DURUMU", {u"Klima Durumu"}},  // 452
    {u"KM", {u"Km", u"km"}},  // 453
    {u"KM_PER_HR", {u"Km Per Hr", u"km/h"}},  // 454
    {u"kn", {u"kn", u"kn"}},  // 455
    {u"Kod", {u"Kod", u"Code"}},  // 456
    {u"KONTAK_ACIK", {u"Kontak Acik"}},  // 457
    {u"KONTAK_ACIK_SURESI", {u"Kontak Acik Suresi", u"Ignition On Duration"}},  // 458
    {u"KONTAK_ACILDI", {u"Kontak Acildi", u"Ignition Switched On"}},  // 459
    {u"KONTAK_KAPALI", {u"Kontak Kapali"}},  // 460
    {u"KONTAK_KAPANDI", {u"Kontak Kapandi", u"Ignition Switched Off"}},  // 461
    {u"KONTEYNER_KALDIRMA_SAYISI", {u"Konteyner Kaldirma Sayisi"}},  // 462
    {u"KONTROLSUZ_SAGA_DONUS", {u"Kontrolsuz Saga Donus"}},  // 463
    {u"KONTROLSUZ_SOLA_DONUS", {u"Kontrolsuz Sola Donus"}},  // 464
    {u"KONUM_BILGISI", {u"Konum Bilgisi", u"Location Information"}},  // 465
    {u"KONUM_BILGISI_ALINAMIYOR", {u"Konum Bilgisi Alinamiyor", u"Location Information is not available"}},  // 466
    {u"KONUM_BILGISI_ALINAN_ARACLAR", {u"Konum Bilgisi Alinan Araclar", u"Vehicles That Send Location Information"}},  // 467
    {u"KONUM_BILGISI_ALINAN_CIHAZLAR", {u"Konum Bilgisi Alinan Cihazlar"}},  // 468
    {u"KOY", {u"Koy", u"Village"}},  // 469
    {u"KULLANICI_ADI", {u"Kullanici Adi"}},  // 470
    {u"KULLANICI_ADI_VEYA_SIFRE_HATALI", {u"Kullanici Adi Veya Sifre Hatali"}},  // 471
    {u"KULLANICI_BILGILERI", {u"Kullanici Bilgileri"}},  // 472
    {u"KULLANICI_BILGILERINIZ_KAYITLI_EPOSTA_ADRESINE_GONDERILMISTIR", {u"Kullanici Bilgileriniz Kayitli Eposta Adresine Gonderilmistir"}},  // 473
    {u"KULLANICI_BINA", {u"Kullanici Bina"}},  // 474
    {u"KULLANICI_CIHAZI_KAPATMAYI_BASLATTI", {u"Kullanici Cihazi Kapatmayi Baslatti"}},  // 475
    {u"KULLANICI_IKONLARI", {u"Kullanici Ikonlari"}},  // 476
    {u"KULLANICI_TANIMLAMA", {u"Kullanici Tanimlama"}},  // 477
    {u"KURTARMA_BUTONU_DURUMU", {u"Kurtarma Butonu Durumu"}},  // 478
    {u"KUZEY", {u"Kuzey", u"North"}},  // 479
    {u"LASTIK_BASINCI", {u"Lastik Basinci", u"Tire Pressure"}},  // 480
    {u"LASTIK_BASINC_SISTEMI_UYARI_LAMBASI", {u"Lastik Basinc Sistemi Uyari Lambasi"}},  // 481
    {u"LASTIK_SICAKLIGI", {u"Lastik Sicakligi", u"Tire Temperature"}},  // 482
    {u"Lastik", {u"Lastik", u"Tire"}},  // 483
    {u"LISTEDE_GOSTER", {u"Listede Goster", u"Show In List"}},  // 484
    {u"LISTEYI_KAYDET", {u"Listeyi Kaydet", u"Save the List"}},  // 485
    {u"LISTEYI_YASLA", {u"Listeyi Yasla", u"Align List"}},  // 486
    {u"LITRE_liters", {u"Litre liters", u"liter"}},  // 487
    {u"LOG", {u"Log", u"Log"}},  // 488
    {u"LT_PER_HR", {u"Lt Per Hr", u"lt/hr"}},  // 489
    {u"LT_PER_100KM", {u"Lt Per 100km", u"lt/100km"}},  // 490
    {u"LUTFEN_BINANIN_YERINI_HARITADA_ISARETLEYINIZ", {u"Lutfen Binanin Yerini Haritada Isaretleyiniz", u"Please mark the building location on the map."}},  // 491
    {u"MAFAirFlowRate", {u"MAFAirFlowRate"}},  // 492
    {u"MAHALLE", {u"Mahalle", u"Neighbourhood"}},  // 493
    {u"MAKS_DURAKLAMA_SURESINDEN_DAHA_FAZLA_BOLGEDE_KALINDI", {u"Maks Duraklama Suresinden Daha Fazla Bolgede Kalindi"}},  // 494
    {u"MAKSIMUM_SICAKLIK", {u"Maksimum Sicaklik"}},  // 495
    {u"MANEVRA_ALARMI", {u"Manevra Alarmi"}},  // 496
    {u"MANEVRA_YAPAN_TEKNELER", {u"Manevra Yapan Tekneler"}},  // 497
    {u"MANUEL_TETIKLENEN_KAZA", {u"Manuel Tetiklenen Kaza"}},  // 498
    {u"MARKA", {u"Marka", u"Brand"}},  // 499
    {u"MARKALAR", {u"Markalar"}},  // 500
    {u"MAX_CELL_VOLTAGE", {u"Max Cell Voltage"}},  // 501
    {u"MESAFE", {u"Mesafe", u"Distance"}},  // 502
    {u"MESAFE_OLCME", {u"Mesafe Olcme", u"Measure Distance"}},  // 503
    {u"MESAFE_SAYACI", {u"Mesafe Sayaci", u"Odometer"}},  // 504
    {u"MESAFE_SAYACI_DEGISTIRILDI", {u"Mesafe Sayaci Degistirildi"}},  // 505
    {u"METRE_M", {u"Metre M", u"m"}},  // 506
    {u"MEVCUT_TORK", {u"Mevcut Tork"}},  // 507
    {u"MEVCUT_VITES", {u"Mevcut Vites"}},  // 508
    {u"MIKSER_DONUS_HIZI", {u"Mikser Donus Hizi", u"Mixer Turning Speed"}},  // 509
    {u"MIKSER_DONUS_YONU", {u"Mikser Donus Yonu"}},  // 510
    {u"MIKSER_DURDU", {u"Mikser Durdu"}},  // 511
    {u"MIKSER_SAGA_DONUYOR", {u"Mikser Saga Donuyor"}},  // 512
    {u"MIKSER_SOLA_DONUYOR", {u"Mikser Sola Donuyor"}},  // 513
    {u"MIL", {u"Mil", u"mile"}},  // 514
    {u"MIN_CELL_VOLTAGE", {u"Min Cell Voltage"}},  // 515
    {u"MINIMUM_SICAKLIK", {u"Minimum Sicaklik"}},  // 516
    {u"MODEL", {u"Model", u"Model"}},  // 517
    {u"MOTOR_ARIZA_LAMBASI", {u"Motor Ariza Lambasi"}},  // 518
    {u"MOTOR_CALISMAYA_BASLADI", {u"Motor Calismaya Basladi"}},  // 519
    {u"MOTOR_DELTA_TEMPERATURE", {u"Motor Delta Temperature"}},  // 520
    {u"MOTOR_DEVRI", {u"Motor Devri", u"Engine Speed"}},  // 521
    {u"MOTOR_DURDU", {u"Motor Durdu"}},  // 522
    {u"MOTOR_SICAKLIGI_SAG", {u"Motor Sicakligi Sag"}},  // 523
    {u"MOTOR_SICAKLIGI_SOL", {u"Motor Sicakligi Sol"}},  // 524
    {u"MOTOR_SOGUTMA_SUYU_SICAKLIGI", {u"Motor Sogutma Suyu Sicakligi"}},  // 525
    {u"MOTOR_TEMPERATURE", {u"Motor Temperature"}},  // 526
    {u"MOTOR_VELOCITY", {u"Motor Velocity"}},  // 527
    {u"MOTOR_YAG_BASINCI", {u"Motor Yag Basinci"}},  // 528
    {u"MOTOR_YAGI_SEVIYESI", {u"Motor Yagi Seviyesi"}},  // 529
    {u"MOTOR_YAGI_SICAKLIGI", {u"Motor Yagi Sicakligi"}},  // 530
    {u"MOTOR_YUKU", {u"Motor Yuku"}},  // 531
    {u"MPH", {u"Mph", u"mph"}},  // 532
    {u"NEM", {u"Nem", u"Humidity"}},  // 533
    {u"NEM_ALARMI", {u"Nem Alarmi"}},  // 534
    {u"NEM_TARIHI", {u"Nem Tarihi", u"Humidity Info Date"}},  // 535
    {u"NITELIKLER", {u"Nitelikler"}},  // 536
    {u"NM", {u"Nm", u"nm"}},  // 537
    {u"NOKTA", {u"Nokta", u"Dot"}},  // 538
    {u"NOKTA_VE_CIZGI", {u"Nokta Ve Cizgi", u"Dot and Line"}},  // 539
    {u"NO_NUMARA", {u"No Numara", u"No."}},  // 540
    {u"OBD", {u"Obd", u"OBD"}},  // 541
    {u"OBD_DEGERLERI", {u"Obd Degerleri", u"OBD Values"}},  // 542
    {u"OBD_MODULU_SOKULDU", {u"Obd Modulu Sokuldu"}},  // 543
    {u"OKUYUCU_CALISMIYOR", {u"Okuyucu Calismiyor", u"Card reader is not working"}},  // 544
    {u"OLASI_ARIZA_DURUMU", {u"Olasi Ariza Durumu"}},  // 545
    {u"OLASI_CIHAZ_MUDAHALESI", {u"Olasi Cihaz Mudahalesi"}},  // 546
    {u"OLASI_KAZA", {u"Olasi Kaza"}},  // 547
    {u"OLASI_KAZA_ALARMI_G_SENSOR", {u"Olasi Kaza Alarmi G Sensor"}},  // 548
    {u"OLASI_KAZA_DURUMU_SONA_ERDI", {u"Olasi Kaza Durumu Sona Erdi"}},  // 549
    {u"OLASI_KAZA_DURUMU_SONLANDIRILDI", {u"Olasi Kaza Durumu Sonlandirildi"}},  // 550
    {u"OLASI_KAZA_G_SENSOR", {u"Olasi Kaza G Sensor"}},  // 551
    {u"ON_AKS_SAG_TEKER_FREN_BALATA_KALINLIGI", {u"On Aks Sag Teker Fren Balata Kalinligi"}},  // 552
    {u"ON_AKS_SOL_TEKER_FREN_BALATA_KALINLIGI", {u"On Aks Sol Teker Fren Balata Kalinligi"}},  // 553
    {u"ORTALAMA_HIZ", {u"Ortalama Hiz"}},  // 554
    {u"ORTALAMA_TUKETIM", {u"Ortalama Tuketim"}},  // 555
    {u"ORTALAMA_YAKIT_TUKETIM_HIZI", {u"Ortalama Yakit Tuketim Hizi"}},  // 556
    {u"OTOBUS_BOS", {u"Otobus Bos"}},  // 557
    {u"OTOBUS_DOLU", {u"Otobus Dolu"}},  // 558
    {u"OTOYOL_HIZ_ALARMI", {u"Otoyol Hiz Alarmi"}},  // 559
    {u"OTOYOL_HIZ_ALARMI_SONA_ERDI", {u"Otoyol Hiz Alarmi Sona Erdi"}},  // 560
    {u"OZEL_KULLANIM_BASLANGICI", {u"Ozel Kullanim Baslangici"}},  // 561
    {u"OZEL_KULLANIMDA", {u"Ozel Kullanimda"}},  // 562
    {u"OZEL_KULLANIM_SONU", {u"Ozel Kullanim Sonu"}},  // 563
    {u"PACK_HIGHEST_TEMPERATURE", {u"Pack Highest Temperature"}},  // 564
    {u"PACK_LOWEST_TEMPERATURE", {u"Pack Lowest Temperature"}},  // 565
    {u"PARAMETRE_HATASI", {u"Parametre Hatasi"}},  // 566
    {u"PARA_TORBASI_ARACA_YUKLENDI", {u"Para Torbasi Araca Yuklendi"}},  // 567
    {u"PARA_TORBASI_ARACTAN_INDIRILDI", {u"Para Torbasi Aractan Indirildi"}},  // 568
    {u"PARK_HALINDEYKEN_BAGLANTI_KESILDI", {u"Park Halindeyken Baglanti Kesildi"}},  // 569
    {u"PARK_MODU_AKTIF", {u"Park Modu Aktif"}},  // 570
    {u"PARK_MODU_SONA_ERDI", {u"Park Modu Sona Erdi"}},  // 571
    {u"PARTIKUL_FILTRE_UYARI_LAMBASI", {u"Partikul Filtre Uyari Lambasi"}},  // 572
    {u"PERSONEL_KARTI_OKUTULDU", {u"Personel Karti Okutuldu"}},  // 573
    {u"PIL_SARJ_SEVIYESI", {u"Pil Sarj Seviyesi", u"Battery Charge Level"}},  // 574
    {u"PIL_SARJ_SEVIYESI_DUSUK_OLAN_ARACLAR", {u"Pil Sarj Seviyesi Dusuk Olan Araclar", u"Devices with Low Battery"}},  // 575
    {u"PIL_SARJ_UYARISI", {u"Pil Sarj Uyarisi"}},  // 576
    {u"PLAKA", {u"Plaka", u"License Plate"}},  // 577
    {u"PLANLANAN_ZAMANDA_BOLGEDEN_CIKILDI", {u"Planlanan Zamanda Bolgeden Cikildi"}},  // 578
    {u"PLANLANAN_ZAMANDA_BOLGEDEN_CIKILMADI", {u"Planlanan Zamanda Bolgeden Cikilmadi"}},  // 579
    {u"PLANLANAN_ZAMANDA_BOLGEYE_GIRILDI", {u"Planlanan Zamanda Bolgeye Girildi"}},  // 580
    {u"PLANLANAN_ZAMANDA_BOLGEYE_GIRILMEDI", {u"Planlanan Zamanda Bolgeye Girilmedi"}},  // 581
    {u"PLANLANAN_ZAMANDA_GUZERGAHA_BASLANMADI", {u"Planlanan Zamanda Guzergaha Baslanmadi"}},  // 582
    {u"PLANLANAN_ZAMANDA_KONTAK_ACILDI", {u"Planlanan Zamanda Kontak Acildi"}},  // 583
    {u"PLANLANAN_ZAMANDA_KONTAK_ACILMADI", {u"Planlanan Zamanda Kontak Acilmadi"}},  // 584
    {u"POSTA_KODU", {u"Posta Kodu", u"Postal Code"}},  // 585
    {u"PROGRAM", {u"Program", u"Program"}},  // 586
    {u"PTC_DUTY_CYCLE", {u"Ptc Duty Cycle"}},  // 587
    {u"RF_ETIKETI_UZAKLASTI", {u"Rf Etiketi Uzaklasti"}},  // 588
    {u"RF_ETIKETI_YAKINLASTI", {u"Rf Etiketi Yakinlasti"}},  // 589
    {u"ROLANTI_ALARMI", {u"Rolanti Alarmi", u"Idling Alarm"}},  // 590
    {u"ROLANTI_ALARMI_SONA_ERDI", {u"Rolanti Alarmi Sona Erdi"}},  // 591
    {u"ROLANTI_BASLADI", {u"Rolanti Basladi"}},  // 592
    {u"ROLANTIDE_ALARMI_GONDEREN_ARACLAR", {u"Rolantide Alarmi Gonderen Araclar"}},  // 593
    {u"ROLANTIDE_OLAN_ARACLAR", {u"Rolantide Olan Araclar", u"Idling Vehicles"}},  // 594
    {u"ROLANTI_SONA_ERDI", {u"Rolanti Sona Erdi"}},  // 595
    {u"ROLANTI_SURESI", {u"Rolanti Suresi", u"Idling Duration"}},  // 596
    {u"ROLANTI_TOPLAM_MOTOR_CALISMA_SURESI", {u"Rolanti Toplam Motor Calisma Suresi"}},  // 597
    {u"ROLANTI_YAKIT_TUKETIM_MIKTARI", {u"Rolanti Yakit Tuketim Miktari"}},  // 598
    {u"ROTA", {u"Rota", u"Route"}},  // 599
    {u"ROTADAN_CIKILDI", {u"Rotadan Cikildi", u"Exited Route"}},  // 600
    {u"ROTA_HIZ_ALARMI", {u"Rota Hiz Alarmi"}},  // 601
    {u"ROTA_HIZ_ALARMI_SONA_ERDI", {u"Rota Hiz Alarmi Sona Erdi"}},  // 602
    {u"ROTA_IHLALI", {u"Rota Ihlali", u"Route Violation"}},  // 603
    {u"ROTA_IHLALI_YAPAN_ARACLAR", {u"Rota Ihlali Yapan Araclar", u"Vehicles in Route Violation"}},  // 604
    {u"ROTA_OLARAK_KAYDET", {u"Rota Olarak Kaydet", u"Save As Route"}},  // 605
    {u"ROTAYA_GIRILDI", {u"Rotaya Girildi"}},  // 606
    {u"ROTA_ZAMANI_ASILDI", {u"Rota Zamani Asildi"}},  // 607
    {u"ROUND_PER_MINUTE", {u"Round Per Minute", u"rpm"}},  // 608
    {u"RunTimeSinceEngineStart", {u"RunTimeSinceEngineStart"}},  // 609
    {u"SAAT_hours", {u"Saat hours", u"hour(s)"}},  // 610
    {u"saat_hr", {u"saat hr", u"hr"}},  // 611
    {u"SAAT_Time", {u"Saat Time", u"Time"}},  // 612
    {u"SADECE_PROGRAMLI_BOLGELERI_GOSTER", {u"Sadece Programli Bolgeleri Goster", u"Show Only Programmed Regions"}},  // 613
    {u"SAG_ARKA_KAPI", {u"Sag Arka Kapi"}},  // 614
    {u"SAGA_SERT_DONUS", {u"Saga Sert Donus"}},  // 615
    {u"SAGA_YASLA", {u"Saga Yasla", u"Align Right"}},  // 616
    {u"SAG_KOR_NOKTA_ALARMI", {u"Sag Kor Nokta Alarmi"}},  // 617
    {u"SAG_KOR_NOKTA_CARPISMA_TEHLIKESI", {u"Sag Kor Nokta Carpisma Tehlikesi"}},  // 618
    {u"SAG_SERIT_IHLALI", {u"Sag Serit Ihlali"}},  // 619
    {u"SAG_SINYAL_DURUMU", {u"Sag Sinyal Durumu"}},  // 620
    {u"SAHIBI", {u"Sahibi", u"Owner"}},  // 621
    {u"SANDAL", {u"Sandal"}},  // 622
    {u"saniye_sn", {u"saniye sn", u"sec"}},  // 623
    {u"SARJ_DURUMU", {u"Sarj Durumu"}},  // 624
    {u"SARJ_DUZEYI", {u"Sarj Duzeyi", u"Charge Level"}},  // 625
    {u"SAVRULMA", {u"Savrulma"}},  // 626
    {u"SAYIN_KULLANICI", {u"Sayin Kullanici"}},  // 627
    {u"SECILEN_KAYIT_SILINECEKTIR_DEVAM_ETMEK_ISTIYOR_MUSUNUZ", {u"Secilen Kayit Silinecektir Devam Etmek Istiyor Musunuz", u"Are you sure you want to delete the selected record?"}},  // 628
    {u"SEFER_BASLADI", {u"Sefer Basladi"}},  // 629
    {u"SEFER_DEVAM_EDIYOR", {u"Sefer Devam Ediyor"}},  // 630
    {u"SEFER_DURAKLATILDI", {u"Sefer Duraklatildi"}},  // 631
    {u"SEFER_SONA_ERDI", {u"Sefer Sona Erdi"}},  // 632
    {u"SEHIR", {u"Sehir", u"City"}},  // 633
    {u"SEHIR_DISI_HIZ_ALARMI", {u"Sehir Disi Hiz Alarmi"}},  // 634
    {u"SEHIR_DISI_HIZ_ALARMI_SONA_ERDI", {u"Sehir Disi Hiz Alarmi Sona Erdi"}},  // 635
    {u"SEHIR_ICI_HIZ_ALARMI", {u"Sehir Ici Hiz Alarmi"}},  // 636
    {u"SEHIR_ICI_HIZ_ALARMI_SONA_ERDI", {u"Sehir Ici Hiz Alarmi Sona Erdi"}},  // 637
    {u"SEKMEYI_KAPAT", {u"Sekmeyi Kapat"}},  // 638
    {u"SENSOR", {u"Sensor", u"Sensor"}},  // 639
    {u"SENSORLER", {u"Sensorler", u"Sensors"}},  // 640
    {u"SERIT_DEGISTIRME_ALARMI", {u"Serit Degistirme Alarmi"}},  // 641
    {u"SERIT_IHLAL_STATUSU", {u"Serit Ihlal Statusu"}},  // 642
    {u"SERVIS", {u"Servis", u"Shuttle"}},  // 643
    {u"SERVIS_ARIZA_KODU", {u"Servis Ariza Kodu"}},  // 644
    {u"SERVIS_BAKIMINA_KALAN_GUN_SAYISI", {u"Servis Bakimina Kalan Gun Sayisi"}},  // 645
    {u"SERVIS_BAKIMINA_KALAN_MESAFE", {u"Servis Bakimina Kalan Mesafe"}},  // 646
    {u"SERVIS_GUZERGAHA_BASLADI", {u"Servis Guzergaha Basladi"}},  // 647
    {u"SERVIS_GUZERGAHI_BITIRDI", {u"Servis Guzergahi Bitirdi"}},  // 648
    {u"SERVIS_NO", {u"Servis No", u"School Bus"}},  // 649
    {u"SERVISTEN_SONRA_KATEDILEN_MESAFE", {u"Servisten Sonra Katedilen Mesafe"}},  // 650
    {u"SICAKLIK", {u"Sicaklik", u"Temperature"}},  // 651
    {u"SICAKLIK_ALARMI", {u"Sicaklik Alarmi"}},  // 652
    {u"SICAKLIK_ALARMI_SENSOR_1", {u"Sicaklik Alarmi Sensor 1"}},  // 653
    {u"SICAKLIK_ALARMI_SENSOR_2", {u"Sicaklik Alarmi Sensor 2"}},  // 654
    {u"SICAKLIK_ALARMI_SENSOR_3", {u"Sicaklik Alarmi Sensor 3"}},  // 655
    {u"SICAKLIK_ALARMI_SENSOR_4", {u"Sicaklik Alarmi Sensor 4"}},  // 656
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_1", {u"Sicaklik Alarmi Sona Erdi Sensor 1"}},  // 657
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_2", {u"Sicaklik Alarmi Sona Erdi Sensor 2"}},  // 658
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_3", {u"Sicaklik Alarmi Sona Erdi Sensor 3"}},  // 659
    {u"SICAKLIK_ALARMI_SONA_ERDI_SENSOR_4", {u"Sicaklik Alarmi Sona Erdi Sensor 4"}},  // 660
    {u"SICAKLIK_BILGISI_ALINAMIYOR", {u"Sicaklik Bilgisi Alinamiyor", u"Temperature Information Can Not Be Received"}},  // 661
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_1", {u"Sicaklik Bilgisi Alinamiyor Sensor 1"}},  // 662
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_2", {u"Sicaklik Bilgisi Alinamiyor Sensor 2"}},  // 663
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_3", {u"Sicaklik Bilgisi Alinamiyor Sensor 3"}},  // 664
    {u"SICAKLIK_BILGISI_ALINAMIYOR_SENSOR_4", {u"Sicaklik Bilgisi Alinamiyor Sensor 4"}},  // 665
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_1", {u"Sicaklik Bilgisi Aliniyor Sensor 1"}},  // 666
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_2", {u"Sicaklik Bilgisi Aliniyor Sensor 2"}},  // 667
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_3", {u"Sicaklik Bilgisi Aliniyor Sensor 3"}},  // 668
    {u"SICAKLIK_BILGISI_ALINIYOR_SENSOR_4", {u"Sicaklik Bilgisi Aliniyor Sensor 4"}},  // 669
    {u"SICAKLIK_BILGISI_GONDERENLER", {u"Sicaklik Bilgisi Gonderenler", u"Devices That Send Temperature Information"}},  // 670
    {u"SICAKLIK_BILGISI_GONDERMEYEN_CIHAZLAR", {u"Sicaklik Bilgisi Gondermeyen Cihazlar"}},  // 671
    {u"SICAKLIK_BILGISI_GONDERMEYENLER", {u"Sicaklik Bilgisi Gondermeyenler", u"Devices That Do Not Send Temperature Information"}},  // 672
    {u"SICAKLIK_PERIYODIK_PROGRAM_SURESI", {u"Sicaklik Periyodik Program Suresi"}},  // 673
    {u"SICAKLIK_SENSORLERI_TOLERANS_DEGERI_ASIMI", {u"Sicaklik Sensorleri Tolerans Degeri Asimi"}},  // 674
    {u"SICAKLIK_SENSORLERI_TOLERANS_DEGERI_ASIMI_SONA_ERDI", {u"Sicaklik Sensorleri Tolerans Degeri Asimi Sona Erdi"}},  // 675
    {u"SICAKLIK_SENSORU", {u"Sicaklik Sensoru", u"Temperature Sensor"}},  // 676
    {u"SICAKLIK_SENSOR_1", {u"Sicaklik Sensor 1", u"Temperature (Sensor 1)"}},  // 677
    {u"SICAKLIK_SENSOR_2", {u"Sicaklik Sensor 2", u"Temperature (Sensor 2)"}},  // 678
    {u"SICAKLIK_SENSOR_3", {u"Sicaklik Sensor 3", u"Temperature (Sensor 3)"}},  // 679
    {u"SICAKLIK_SENSOR_4", {u"Sicaklik Sensor 4", u"Temperature (Sensor 4)"}},  // 680
    {u"SICAKLIK_TARIHI_SENSOR_1", {u"Sicaklik Tarihi Sensor 1", u"Temperature Date (Sensor 1)"}},  // 681
    {u"SICAKLIK_TARIHI_SENSOR_2", {u"Sicaklik Tarihi Sensor 2", u"Temperature Date (Sensor 2)"}},  // 682
    {u"SICAKLIK_TARIHI_SENSOR_3", {u"Sicaklik Tarihi Sensor 3", u"Temperature Date (Sensor 3)"}},  // 683
    {u"SICAKLIK_TARIHI_SENSOR_4", {u"Sicaklik Tarihi Sensor 4", u"Temperature Date (Sensor 4)"}},  // 684
    {u"SICIL_NO", {u"Sicil No", u"Employee Number"}},  // 685
    {u"SIFRE", {u"Sifre"}},  // 686
    {u"SIKISTIRMA_SAYISI", {u"Sikistirma Sayisi"}},  // 687
    {u"SIL", {u"Sil", u"Delete"}},  // 688
    {u"SINYAL_SEVIYESI", {u"Sinyal Seviyesi", u"Signal Value"}},  // 689
    {u"SINYAL_VERMEDEN_SAGA_DONULDU", {u"Sinyal Vermeden Saga Donuldu"}},  // 690
    {u"SINYAL_VERMEDEN_SOLA_DONULDU", {u"Sinyal Vermeden Sola Donuldu"}},  // 691
    {u"SISTEME_AYNI_KULLANICI_ADI_ILE_GIRIS_YAPILDI", {u"Sisteme Ayni Kullanici Adi Ile Giris Yapildi", u"Another user logged into the system with the same username."}},  // 692
    {u"SISTEME_KAYITLI_EPOSTA_ADRESI_BULUNAMADI", {u"Sisteme Kayitli Eposta Adresi Bulunamadi"}},  // 693
    {u"SIVI_AKISI_SONA_ERDI", {u"Sivi Akisi Sona Erdi"}},  // 694
    {u"SIVI_SEVIYESI", {u"Sivi Seviyesi", u"Liquid Level"}},  // 695
    {u"SIVI_SEVIYESI_LITRE", {u"Sivi Seviyesi Litre", u"Liquid Level (liter)"}},  // 696
    {u"SIVI_SEVIYESI_TARIHI", {u"Sivi Seviyesi Tarihi", u"Liquid Level Date"}},  // 697
    {u"SIVI_SEVIYESI_YUZDE", {u"Sivi Seviyesi Yuzde", u"Liquid Level (%)"}},  // 698
    {u"SLALOM", {u"Slalom"}},  // 699
    {u"SOGUK_MOTOR_YUKSEK_MOTOR_DEVRI", {u"Soguk Motor Yuksek Motor Devri"}},  // 700
    {u"SOGUK_MOTOR_YUKSEK_MOTOR_DEVRI_SONA_ERDI", {u"Soguk Motor Yuksek Motor Devri Sona Erdi"}},  // 701
    {u"SOL_ARKA_KAPI", {u"Sol Arka Kapi"}},  // 702
    {u"SOLA_SERT_DONUS", {u"Sola Sert Donus"}},  // 703
    {u"SOLA_YASLA", {u"Sola Yasla", u"Align Left"}},  // 704
    {u"SOL_KOR_NOKTA_ALARMI", {u"Sol Kor Nokta Alarmi"}},  // 705
    {u"SOL_KOR_NOKTA_CARPISMA_TEHLIKESI", {u"Sol Kor Nokta Carpisma Tehlikesi"}},  // 706
    {u"SOL_SERIT_IHLALI", {u"Sol Serit Ihlali"}},  // 707
    {u"SOL_SINYAL_DURUMU", {u"Sol Sinyal Durumu"}},  // 708
    {u"SON_DURAKLAMA_ALARMI", {u"Son Duraklama Alarmi"}},  // 709
    {u"SON_HAREKET_ZAMANI", {u"Son Hareket Zamani"}},  // 710
    {u"SON_HIZ_ALARMI", {u"Son Hiz Alarmi"}},  // 711
    {u"SON_ILETISIM_TARIHI", {u"Son Iletisim Tarihi", u"Last Communication Date"}},  // 712
    {u"SON_KONTAK_KAPANDI_ALARMI", {u"Son Kontak Kapandi Alarmi"}},  // 713
    {u"SON_KONUM_BILGISI", {u"Son Konum Bilgisi", u"Last Location"}},  // 714
    {u"SON_1_SAAT", {u"Son 1 Saat", u"Last 1 Hour"}},  // 715
    {u"SON_10_SAAT", {u"Son 10 Saat", u"Last 10 Hours"}},  // 716
    {u"SON_3_GUN", {u"Son 3 Gun", u"Last 3 Days"}},  // 717
    {u"SON_3_SAAT", {u"Son 3 Saat", u"Last 3 Hours"}},  // 718
    {u"SON_4_GUN", {u"Son 4 Gun", u"Last 4 Days"}},  // 719
    {u"SON_5_GUN", {u"Son 5 Gun", u"Last 5 Days"}},  // 720
    {u"SON_5_SAAT", {u"Son 5 Saat", u"Last 5 Hours"}},  // 721
    {u"SON_6_GUN", {u"Son 6 Gun", u"Last 6 Days"}},  // 722
    {u"SON_7_GUN", {u"Son 7 Gun", u"Last 7 Days"}},  // 723
    {u"STOKTAKI_ARACLAR", {u"Stoktaki Araclar", u"Vehicles in Stock"}},  // 724
    {u"SUNUCU_BAGLANTISI_KURULAMIYOR", {u"Sunucu Baglantisi Kurulamiyor"}},  // 725
    {u"SUPHELI_YAKIT_ALIMI", {u"Supheli Yakit Alimi"}},  // 726
    {u"SUPHELI_YAKIT_ALIMI_BIR_DEFADA_VERILECEK_AZAMI_MIKTAR_ASILDI", {u"Supheli Yakit Alimi Bir Defada Verilecek Azami Miktar Asildi"}},  // 727
    {u"SUPHELI_YAKIT_ALIMI_BIR_YILDA_VERILECEK_AZAMI_MIKTAR_ASILDI", {u"Supheli Yakit Alimi Bir Yilda Verilecek Azami Miktar Asildi"}},  // 728
    {u"SUPHELI_YAKIT_ALIMI_BOLGE_IHLALI", {u"Supheli Yakit Alimi Bolge Ihlali"}},  // 729
    {u"SUPPLY_CHARGING", {u"Supply Charging"}},  // 730
    {u"SURE_DURATION", {u"Sure Duration"}},  // 731
    {u"SURUCU", {u"Surucu", u"Driver"}},  // 732
    {u"SURUCU_EMNIYET_KEMERI_CIKARILDI", {u"Surucu Emniyet Kemeri Cikarildi"}},  // 733
    {u"SURUCU_EMNIYET_KEMERI_DURUMU", {u"Surucu Emniyet Kemeri Durumu"}},  // 734
    {u"SURUCU_EMNIYET_KEMERI_TAKILDI", {u"Surucu Emniyet Kemeri Takildi"}},  // 735
    {u"SURUCU_EMNIYET_KEMERI_TAKILMADI", {u"Surucu Emniyet Kemeri Takilmadi"}},  // 736
    {u"SURUCU_EMNIYET_KEMERSIZ_ARAC_HAREKETI_SONA_ERDI", {u"Surucu Emniyet Kemersiz Arac Hareketi Sona Erdi"}},  // 737
    {u"SURUCU_FOTO", {u"Surucu Foto", u"Driver Photo"}},  // 738
    {u"SURUCU_GUZERGAHI_IPTAL_ETTI", {u"Surucu Guzergahi Iptal Etti"}},  // 739
    {u"SURUCU_KAPISI", {u"Surucu Kapisi"}},  // 740
    {u"SURUCU_KARTI", {u"Surucu Karti"}},  // 741
    {u"SURUCU_KARTI_CIKARILDI", {u"Surucu Karti Cikarildi"}},  // 742
    {u"SURUCU_KARTI_TAKILDI", {u"Surucu Karti Takildi"}},  // 743
    {u"SURUCU_KARTI_TAKILMADAN_ARAC_HAREKET_ETTI", {u"Surucu Karti Takilmadan Arac Hareket Etti"}},  // 744
    {u"SURUCU_SIGARA_ICIYOR", {u"Surucu Sigara Iciyor"}},  // 745
    {u"SURUCU_TANIMA_BIRIMI", {u"Surucu Tanima Birimi", u"Driver Identification Unit"}},  // 746
    {u"SURUCU_TELEFONLA_KONUSUYOR", {u"Surucu Telefonla Konusuyor"}},  // 747
    {u"SURUCU_TEL_NO", {u"Surucu Tel No", u"Driver Phone Number"}},  // 748
    {u"SURUCU_YOK", {u"Surucu Yok"}},  // 749
    {u"SURUCU_YOLA_BAKMIYOR", {u"Surucu Yola Bakmiyor"}},  // 750
    {u"SURUCU_YORGUNLUK_ALARMI", {u"Surucu Yorgunluk Alarmi"}},  // 751
    {u"SURUCU_1_ADI", {u"Surucu 1 Adi"}},  // 752
    {u"SURUCU_1_ADI_SOYADI", {u"Surucu 1 Adi Soyadi"}},  // 753
    {u"SURUCU_1_BIR_SONRAKI_DINLENMEYE_KALAN_SURE", {u"Surucu 1 Bir Sonraki Dinlenmeye Kalan Sure"}},  // 754
    {u"SURUCU_1_DURUMU", {u"Surucu 1 Durumu"}},  // 755
    {u"SURUCU_1_GUNLUK_SURUS_SURESI", {u"Surucu 1 Gunluk Surus Suresi"}},  // 756
    {u"SURUCU_1_HAFTALIK_KALAN_SURUS_SURESI", {u"Surucu 1 Haftalik Kalan Surus Suresi"}},  // 757
    {u"SURUCU_1_HAFTALIK_SURUS_SURESI", {u"Surucu 1 Haftalik Surus Suresi"}},  // 758
    {u"SURUCU_1_IHLAL_DURUMU", {u"Surucu 1 Ihlal Durumu"}},  // 759
    {u"SURUCU_1_IKI_HAFTALIK_KALAN_SURUS_SURESI", {u"Surucu 1 Iki Haftalik Kalan Surus Suresi"}},  // 760
    {u"SURUCU_1_KART_ID", {u"Surucu 1 Kart Id"}},  // 761
    {u"SURUCU_1_MEVCUT_KALAN_SURUS_SURESI", {u"Surucu 1 Mevcut Kalan Surus Suresi"}},  // 762
    {u"SURUCU_1_SON_IKI_HAFTA_TOPLAM_SURUS_SURESI", {u"Surucu 1 Son Iki Hafta Toplam Surus Suresi"}},  // 763
    {u"SURUCU_1_SOYADI", {u"Surucu 1 Soyadi"}},  // 764
    {u"SURUCU_1_SUREKLI_SURUS_SURESI", {u"Surucu 1 Surekli Surus Suresi"}},  // 765
    {u"SURUCU_1_TOPLAM_MOLA_SURESI", {u"Surucu 1 Toplam Mola Suresi"}},  // 766
    {u"SURUCU_2_ADI", {u"Surucu 2 Adi"}},  // 767
    {u"SURUCU_2_ADI_SOYADI", {u"Surucu 2 Adi Soyadi"}},  // 768
    {u"SURUCU_2_DURUMU", {u"Surucu 2 Durumu"}},  // 769
    {u"SURUCU_2_IHLAL_DURUMU", {u"Surucu 2 Ihlal Durumu"}},  // 770
    {u"SURUCU_2_KART_ID", {u"Surucu 2 Kart Id"}},  // 771
    {u"SURUCU_2_SOYADI", {u"Surucu 2 Soyadi"}},  // 772
    {u"SURUS_BASINA_YAKILAN_YAKIT", {u"Surus Basina Yakilan Yakit"}},  // 773
    {u"SU_SEVIYESI", {u"Su Seviyesi"}},  // 774
    {u"SUTUNLAR", {u"Sutunlar"}},  // 775
    {u"TAKSIMETRE_ACILDI", {u"Taksimetre Acildi"}},  // 776
    {u"TAKSIMETRE_KAPANDI", {u"Taksimetre Kapandi"}},  // 777
    {u"TALEP_EDILEN_TORK", {u"Talep Edilen Tork"}},  // 778
    {u"TAM_EKRAN_GOSTER", {u"Tam Ekran Goster", u"Show Full Screen"}},  // 779
    {u"TAM_EKRANI_KAPAT", {u"Tam Ekrani Kapat", u"Close Full Screen"}},  // 780
    {u"TAMPER_BAGLANTISI_KESILDI", {u"Tamper Baglantisi Kesildi"}},  // 781
    {u"TANIMSIZ_PAKET_TIPI", {u"Tanimsiz Paket Tipi", u"Undefined Packet Type"}},  // 782
    {u"TANIMSIZ_PERSONEL_KARTI_OKUTULDU", {u"Tanimsiz Personel Karti Okutuldu"}},  // 783
    {u"TANIMSIZ_SURUCU_KARTI_OKUTULDU", {u"Tanimsiz Surucu Karti Okutuldu"}},  // 784
    {u"TARIH", {u"Tarih", u"Date"}},  // 785
    {u"TC_Kimlik_No", {u"Tc Kimlik No", u"Identity Number"}},  // 786
    {u"TEHLIKELI_BOLGEDE_YAYA", {u"Tehlikeli Bolgede Yaya"}},  // 787
    {u"TEHLIKELI_TAKIP_MESAFESI_ALARMI", {u"Tehlikeli Takip Mesafesi Alarmi"}},  // 788
    {u"TEKNIK_YARDIM", {u"Teknik Yardim"}},  // 789
    {u"TELEFON_NO", {u"Telefon No"}},  // 790
    {u"TELSIZ_DURUMU", {u"Telsiz Durumu", u"Radio Status"}},  // 791
    {u"TEMIZLIK_ARACI_SUPURGESI_CALISMAYA_BASLADI", {u"Temizlik Araci Supurgesi Calismaya Basladi"}},  // 792
    {u"TEMIZLIK_ARACI_SUPURGESI_DURDU", {u"Temizlik Araci Supurgesi Durdu"}},  // 793
    {u"TEPE_LAMBASI_ACILDI", {u"Tepe Lambasi Acildi"}},  // 794
    {u"TEPE_LAMBASI_KAPANDI", {u"Tepe Lambasi Kapandi"}},  // 795
    {u"ThrottlePosition", {u"ThrottlePosition"}},  // 796
    {u"TIP", {u"Tip", u"Type"}},  // 797
    {u"TOLERANS", {u"Tolerans"}},  // 798
    {u"TOPLAM", {u"Toplam"}},  // 799
    {u"TOPLAM_ADBLUE_TUKETIMI", {u"Toplam Adblue Tuketimi"}},  // 800
    {u"TOPLAM_ADET_ARAC", {u"Toplam Adet Arac", u"Total %1 vehicles"}},  // 801
    {u"TOPLAM_ADET_KAYIT", {u"Toplam Adet Kayit", u"Total %1 records"}},  // 802
    {u"TOPLAM_AGIRLIK", {u"Toplam Agirlik"}},  // 803
    {u"TOPLAM_MESAFE", {u"Toplam Mesafe", u"Total Distance"}},  // 804
    {u"TOPLAM_MOTOR_CALISMA_SURESI", {u"Toplam Motor Calisma Suresi"}},  // 805
    {u"TOPLAM_ROLANTI_MOTOR_CALISMA_SURESI", {u"Toplam Rolanti Motor Calisma Suresi"}},  // 806
    {u"TOPLAM_ROLANTI_YAKIT_TUKETIMI", {u"Toplam Rolanti Yakit Tuketimi"}},  // 807
    {u"TOPLAM_YAKILAN_PTO_YAKIT_DURUMU", {u"Toplam Yakilan Pto Yakit Durumu"}},  // 808
    {u"TOPLAM_YAKIT_SARFIYATI", {u"Toplam Yakit Sarfiyati"}},  // 809
    {u"TOPLAM_YAKIT_TUKETIMI", {u"Toplam Yakit Tuketimi"}},  // 810
    {u"TPMS_SINYAL_YOK", {u"Tpms Sinyal Yok", u"TPMS No Signal"}},  // 811
    {u"TPMS_ZAYIF_PIL", {u"Tpms Zayif Pil", u"TPMS Low Battery"}},  // 812
    {u"TRAFIK", {u"Trafik"}},  // 813
    {u"TRANSFER_EDILEN_SIVI_MIKTARI", {u"Transfer Edilen Sivi Miktari"}},  // 814
    {u"TRAVEL_DISTANCE", {u"Travel Distance"}},  // 815
    {u"TUM_ARACLAR", {u"Tum Araclar", u"All Vehicles"}},  // 816
    {u"TUM_CIHAZLAR", {u"Tum Cihazlar"}},  // 817
    {u"TUR", {u"Tur", u"Type"}},  // 818
    {u"ULKE", {u"Ulke", u"Country"}},  // 819
    {u"UZAKLASTIR", {u"Uzaklastir"}},  // 820
    {u"UZUN_FAR_DURUMU", {u"Uzun Far Durumu"}},  // 821
    {u"VALE_BOLGE_DISINA_CIKILDI", {u"Vale Bolge Disina Cikildi"}},  // 822
    {u"VALE_HIZ_LIMITI_ASILDI", {u"Vale Hiz Limiti Asildi"}},  // 823
    {u"VALE_KONTAK_UZUN_SURE_KAPATILMADI", {u"Vale Kontak Uzun Sure Kapatilmadi"}},  // 824
    {u"VALE_MODU_AKTIF", {u"Vale Modu Aktif"}},  // 825
    {u"VALE_MODU_SONA_ERDI", {u"Vale Modu Sona Erdi"}},  // 826
    {u"VALF_ARIZA_KODU", {u"Valf Ariza Kodu"}},  // 827
    {u"VALF_ARIZA_NO", {u"Valf Ariza No"}},  // 828
    {u"VDMOBD_CIHAZI_SOKETE_TAKILI_OLMA_DURUMU", {u"Vdmobd Cihazi Sokete Takili Olma Durumu"}},  // 829
    {u"VOLTAJ", {u"Voltaj", u"Voltage"}},  // 830
    {u"YAKINLASMA_DURUMU", {u"Yakinlasma Durumu"}},  // 831
    {u"YAKINLASMA_SURESI", {u"Yakinlasma Suresi"}},  // 832
    {u"YAKINLASTIR", {u"Yakinlastir"}},  // 833
    {u"YAKIT_ARTISI", {u"Yakit Artisi"}},  // 834
    {u"YAKIT_AZALISI", {u"Yakit Azalisi"}},  // 835
    {u"YAKIT_BASINCI", {u"Yakit Basinci"}},  // 836
    {u"YAKIT_DEPOSU_ALT_TAPA_KAPAGI_ACILDI", {u"Yakit Deposu Alt Tapa Kapagi Acildi"}},  // 837
    {u"YAKIT_DEPOSU_ALT_TAPA_KAPAGI_KAPANDI", {u"Yakit Deposu Alt Tapa Kapagi Kapandi"}},  // 838
    {u"YAKIT_DEPOSU_SAMANDIRA_KAPAGI_ACILDI", {u"Yakit Deposu Samandira Kapagi Acildi"}},  // 839
    {u"YAKIT_DEPOSU_SAMANDIRA_KAPAGI_KAPANDI", {u"Yakit Deposu Samandira Kapagi Kapandi"}},  // 840
    {u"YAKIT_SENSORU_ANI_YAKIT_SEVIYE_ARTISI_LITRE", {u"Yakit Sensoru Ani Yakit Seviye Artisi Litre"}},  // 841
    {u"YAKIT_SENSORU_ANI_YAKIT_SEVIYE_AZALISI_LITRE", {u"Yakit Sensoru Ani Yakit Seviye Azalisi Litre"}},  // 842
    {u"YAKIT_SEVIYE_DEGISIMI", {u"Yakit Seviye Degisimi", u"Fuel Level Change"}},  // 843
    {u"YAKIT_SEVIYE_DEGISIMI_LITRE", {u"Yakit Seviye Degisimi Litre", u"Fuel Level Change (liter)"}},  // 844
    {u"YAKIT_SEVIYESI", {u"Yakit Seviyesi", u"Fuel Level"}},  // 845
    {u"YAKIT_SEVIYESI_LITRE", {u"Yakit Seviyesi Litre", u"Fuel Level (liter)"}},  // 846
    {u"YAKIT_SEVIYESINDE_ANI_ARTIS", {u"Yakit Seviyesinde Ani Artis"}},  // 847
    {u"YAKIT_SEVIYESINDE_ANI_AZALIS", {u"Yakit Seviyesinde Ani Azalis"}},  // 848
    {u"YAKIT_SEVIYESI_YUZDE", {u"Yakit Seviyesi Yuzde", u"Fuel Level (%)"}},  // 849
    {u"YAKIT_SICAKLIGI", {u"Yakit Sicakligi"}},  // 850
    {u"YARDIMCI_MAKINE_1_BASLADI", {u"Yardimci Makine 1 Basladi"}},  // 851
    {u"YARDIMCI_MAKINE_1_DURDU", {u"Yardimci Makine 1 Durdu"}},  // 852
    {u"YARDIMCI_MAKINE_2_BASLADI", {u"Yardimci Makine 2 Basladi"}},  // 853
    {u"YARDIMCI_MAKINE_2_DURDU", {u"Yardimci Makine 2 Durdu"}},  // 854
    {u"YARDIMCI_MAKINE_3_BASLADI", {u"Yardimci Makine 3 Basladi"}},  // 855
    {u"YARDIMCI_MAKINE_3_DURDU", {u"Yardimci Makine 3 Durdu"}},  // 856
    {u"YARDIMCI_MAKINE_4_BASLADI", {u"Yardimci Makine 4 Basladi"}},  // 857
    {u"YARDIMCI_MAKINE_4_DURDU", {u"Yardimci Makine 4 Durdu"}},  // 858
    {u"YARDIMCI_MAKINE_5_BASLADI", {u"Yardimci Makine 5 Basladi"}},  // 859
    {u"YARDIMCI_MAKINE_5_DURDU", {u"Yardimci Makine 5 Durdu"}},  // 860
    {u"YARDIMCI_MAKINE_6_BASLADI", {u"Yardimci Makine 6 Basladi"}},  // 861
    {u"YARDIMCI_MAKINE_6_DURDU", {u"Yardimci Makine 6 Durdu"}},  // 862
    {u"YARDIMCI_MAKINE_7_BASLADI", {u"Yardimci Makine 7 Basladi"}},  // 863
    {u"YARDIMCI_MAKINE_7_DURDU", {u"Yardimci Makine 7 Durdu"}},  // 864
    {u"YARDIMCI_MAKINE_8_BASLADI", {u"Yardimci Makine 8 Basladi"}},  // 865
    {u"YARDIMCI_MAKINE_8_DURDU", {u"Yardimci Makine 8 Durdu"}},  // 866
    {u"YARICAP", {u"Yaricap", u"Radius"}},  // 867
    {u"YARIM_KONTAK_BASLADI", {u"Yarim Kontak Basladi"}},  // 868
    {u"YARIM_KONTAK_SONA_ERDI", {u"Yarim Kontak Sona Erdi"}},  // 869
    {u"YAYA_UYARISI", {u"Yaya Uyarisi"}},  // 870
    {u"YAZDIR", {u"Yazdir", u"Print"}},  // 871
    {u"YAZILIMDA_HATA_OLUSTU", {u"Yazilimda Hata Olustu"}},  // 872
    {u"YENI", {u"Yeni", u"New"}},  // 873
    {u"YENI_BOLME_AC", {u"Yeni Bolme Ac", u"Open New Tile"}},  // 874
    {u"YENI_BOLMEDE_GOSTER", {u"Yeni Bolmede Goster", u"Show In New Tile"}},  // 875
    {u"YENI_PENCERE_AC", {u"Yeni Pencere Ac", u"Open New Window"}},  // 876
    {u"YENI_SEKME_AC", {u"Yeni Sekme Ac", u"Open New Tab"}},  // 877
    {u"YENI_SEKMEDE_GOSTER", {u"Yeni Sekmede Goster", u"Show In New Tab"}},  // 878
    {u"YETKI_HATASI", {u"Yetki Hatasi"}},  // 879
    {u"YOL", {u"Yol", u"Road"}},  // 880
    {u"YOLCU_EMNIYET_KEMERI_DURUMU", {u"Yolcu Emniyet Kemeri Durumu"}},  // 881
    {u"YOLCU_KAPISI", {u"Yolcu Kapisi"}},  // 882
    {u"YONETICI_ISLEMLERI", {u"Yonetici Islemleri"}},  // 883
    {u"YUK", {u"Yuk", u"Load"}},  // 884
    {u"YUKARI_YASLA", {u"Yukari Yasla", u"Align Top"}},  // 885
    {u"YUKSEK_BASINC_ALARMI", {u"Yuksek Basinc Alarmi"}},  // 886
    {u"YUKSEK_GAZ_PEDALI_POZISYONU", {u"Yuksek Gaz Pedali Pozisyonu"}},  // 887
    {u"YUKSEK_HARARET_UYARI_LAMBASI", {u"Yuksek Hararet Uyari Lambasi"}},  // 888
    {u"YUKSEK_HIZ", {u"Yuksek Hiz"}},  // 889
    {u"YUKSEK_LASTIK_BASINCI", {u"Yuksek Lastik Basinci", u"High Tire Pressure"}},  // 890
    {u"YUKSEK_LASTIK_SICAKLIGI", {u"Yuksek Lastik Sicakligi", u"High Tire Temperature"}},  // 891
    {u"YUKSEKLIK", {u"Yukseklik", u"Height"}},  // 892
    {u"YUKSEK_MOTOR_DEVRI", {u"Yuksek Motor Devri"}},  // 893
    {u"YUKSEK_MOTOR_DEVRI_SONA_ERDI", {u"Yuksek Motor Devri Sona Erdi"}},  // 894
    {u"YUKSEK_MOTOR_SICAKLIGI", {u"Yuksek Motor Sicakligi"}},  // 895
    {u"YUKSEK_MOTOR_SICAKLIGI_SONA_ERDI", {u"Yuksek Motor Sicakligi Sona Erdi"}},  // 896
    {u"YUKSEK_MOTOR_SOGUTMA_SUYU_SICAKLIGI", {u"Yuksek Motor Sogutma Suyu Sicakligi"}},  // 897
    {u"YUKSEK_MOTOR_YAGI_SICAKLIGI", {u"Yuksek Motor Yagi Sicakligi"}},  // 898
    {u"YUKSEK_MOTOR_YUKU", {u"Yuksek Motor Yuku"}},  // 899
    {u"YUKSEK_SICAKLIK_ALARMI", {u"Yuksek Sicaklik Alarmi"}},  // 900
    {u"YUKSEK_YAKIT_SEVIYESI", {u"Yuksek Yakit Seviyesi"}},  // 901
    {u"ZAMAN_PLANLI_BOLGE_TAKIP_RAPORU", {u"Zaman Planli Bolge Takip Raporu"}},  // 902
};
